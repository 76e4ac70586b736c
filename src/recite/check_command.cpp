#include "recite/check_command.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace CheckCommand {

QList<QCommandLineOption> options()
{
    return {
        QCommandLineOption(u"check"_s,
                           u"Check ANSWER_FILE against TEXT_FILE and print the result as JSON."_s),
        QCommandLineOption(u"exact"_s, u"With --check: case and punctuation count."_s),
    };
}

bool isRequested(const QCommandLineParser &parser)
{
    return parser.isSet(u"check"_s);
}

int run(const QCommandLineParser &)
{
    qCritical("--check is not available yet");
    return 2;
}

} // namespace CheckCommand
