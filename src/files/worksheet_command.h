#pragma once

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;

// The --worksheet tool run.
namespace WorksheetCommand {

QList<QCommandLineOption> options();
bool isRequested(const QCommandLineParser &parser);
int run(const QCommandLineParser &parser);

} // namespace WorksheetCommand
