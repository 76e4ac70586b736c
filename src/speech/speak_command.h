#pragma once

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;

// The --speak tool run.
namespace SpeakCommand {

QList<QCommandLineOption> options();
bool isRequested(const QCommandLineParser &parser);
int run(const QCommandLineParser &parser);

} // namespace SpeakCommand
