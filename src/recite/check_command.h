#pragma once

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;

// The --check tool run.
namespace CheckCommand {

QList<QCommandLineOption> options();
bool isRequested(const QCommandLineParser &parser);
int run(const QCommandLineParser &parser);

} // namespace CheckCommand
