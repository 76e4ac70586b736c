#include "speech/speak_command.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace SpeakCommand {

QList<QCommandLineOption> options()
{
    return {
        QCommandLineOption(u"speak"_s, u"Speak TEXT_FILE into a WAV file."_s, u"TEXT_FILE"_s),
        QCommandLineOption(u"wav"_s, u"With --speak: the WAV file to write."_s, u"OUT.wav"_s),
    };
}

bool isRequested(const QCommandLineParser &parser)
{
    return parser.isSet(u"speak"_s);
}

int run(const QCommandLineParser &)
{
    qCritical("--speak is not available yet");
    return 2;
}

} // namespace SpeakCommand
