#include "files/worksheet_command.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace WorksheetCommand {

QList<QCommandLineOption> options()
{
    return {
        QCommandLineOption(u"worksheet"_s, u"Write a worksheet of TEXT_FILE as a PDF."_s,
                           u"TEXT_FILE"_s),
        QCommandLineOption(u"pdf"_s, u"With --worksheet: the PDF to write."_s, u"OUT.pdf"_s),
    };
}

bool isRequested(const QCommandLineParser &parser)
{
    return parser.isSet(u"worksheet"_s);
}

int run(const QCommandLineParser &)
{
    qCritical("--worksheet is not available yet");
    return 2;
}

} // namespace WorksheetCommand
