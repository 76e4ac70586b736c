#include "app/command_line.h"

#include "build_info.h"
#include "files/worksheet_command.h"
#include "recite/check_command.h"
#include "speech/speak_command.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstring>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

constexpr const char *toolOptions[] = {"--check", "--worksheet", "--speak", "--help", "-h"};

QtMessageHandler qtHandler = nullptr;

// A tool run's standard error is read by scripts: it carries the tool's own messages and
// Qt's errors, not Qt's warnings about the session it runs in (a missing runtime folder).
void keepErrorsOnly(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtHandler(type, context, message);
}

} // namespace

bool isToolRun(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : toolOptions) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

int run(int argc, char *argv[])
{
    // A tool run needs fonts but no screen: without a platform chosen, draw off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(keepErrorsOnly);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QString::fromLatin1(BuildInfo::applicationTitle));

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Learn texts by heart."_s);
    parser.addHelpOption();
    parser.addOptions(CheckCommand::options());
    parser.addOptions(WorksheetCommand::options());
    parser.addOptions(SpeakCommand::options());
    parser.addPositionalArgument(u"files"_s, u"The files a tool run reads."_s, u"[FILES...]"_s);
    if (!parser.parse(QGuiApplication::arguments())) {
        qCritical("%s", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(u"help"_s))
        parser.showHelp(0);
    if (CheckCommand::isRequested(parser))
        return CheckCommand::run(parser);
    if (WorksheetCommand::isRequested(parser))
        return WorksheetCommand::run(parser);
    if (SpeakCommand::isRequested(parser))
        return SpeakCommand::run(parser);
    parser.showHelp(2);
}

} // namespace CommandLine
