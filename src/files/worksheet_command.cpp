/*
 * Runs the command line's worksheet export, from parsed options to a written PDF. options()
 * declares what the parser accepts, isRequested() tells whether --worksheet was given, and run()
 * does the work and returns the exit code. run() checks all the options first, then reads the text
 * file and passes text, options and random source to WorksheetPrinter. The first problem ends the
 * run with a message and code 2; success gives 0.
 */
#include "files/worksheet_command.h"

#include "files/text_file_import.h"
#include "files/worksheet_printer.h"
#include "practice/practice_font.h"
#include "practice/practice_state.h"
#include "practice/random_source.h"

#include <QCommandLineParser>

#include <optional>

using namespace Qt::StringLiterals;

namespace WorksheetCommand {

namespace {

struct ModeName
{
    const char16_t *name;
    Mode mode;
};

// Used both to match the value of --mode and to list the names in the help and the error message,
// so a new row here reaches all three.
constexpr ModeName modeNames[] = {
    {u"show-all", Mode::ShowAll},
    {u"first-letter", Mode::FirstLetter},
    {u"first-letter-blanks", Mode::FirstLetterBlanks},
    {u"blanks", Mode::Blanks},
    {u"cover", Mode::CoverText},
    {u"beginnings", Mode::Beginnings},
    {u"scramble-words", Mode::ScrambleWords},
    {u"scramble-inside", Mode::ScrambleInside},
};

// The help text of --amount states this number as a literal; change both together.
constexpr int defaultAmount = 5;
// Beginnings keeps that many words of each line; the render brings it down to the longest line.
constexpr int beginningsAmountLimit = 1000;

// The match is exact and case-sensitive: "cover" gives Mode::CoverText, "Cover" gives nothing.
std::optional<Mode> modeNamed(const QString &name)
{
    for (const ModeName &entry : modeNames) {
        if (name == QStringView(entry.name))
            return entry.mode;
    }
    return std::nullopt;
}

QString modeList()
{
    QStringList names;
    for (const ModeName &entry : modeNames)
        names.append(QString::fromUtf16(entry.name));
    return names.join(u", "_s);
}

// Returns the exit code so that run() can report and leave in one statement. The message is passed
// as an argument of "%s", so a percent sign in a path is printed as it is.
int fail(const QString &message)
{
    qCritical("%s", qPrintable(message));
    return 2;
}

} // namespace

QList<QCommandLineOption> options()
{
    return {
        QCommandLineOption(u"worksheet"_s, u"Write a worksheet of TEXT_FILE as a PDF."_s,
                           u"TEXT_FILE"_s),
        QCommandLineOption(u"pdf"_s, u"With --worksheet: the PDF to write."_s, u"OUT.pdf"_s),
        QCommandLineOption(
            u"mode"_s,
            u"With --worksheet: the exercise mode, one of %1 (default cover)."_s.arg(modeList()),
            u"MODE"_s),
        QCommandLineOption(u"amount"_s,
                           u"With --worksheet: the effect amount, 1 to 10 (default 5)."_s, u"N"_s),
        QCommandLineOption(u"spread"_s, u"With --worksheet: spread the hidden words evenly."_s),
        QCommandLineOption(u"pages-per-amount"_s,
                           u"With --worksheet: one page per amount 2, 4, 6, 8 and 10."_s),
        QCommandLineOption(u"answers"_s, u"With --worksheet: end with the full text."_s),
        QCommandLineOption(u"line-numbers"_s, u"With --worksheet: number the text's lines."_s),
        QCommandLineOption(u"seed"_s,
                           u"With --worksheet: the seed of the hidden words (0 to 4294967295); "
                           u"the same seed gives the same worksheet."_s,
                           u"N"_s),
    };
}

bool isRequested(const QCommandLineParser &parser)
{
    return parser.isSet(u"worksheet"_s);
}

int run(const QCommandLineParser &parser)
{
    const QString textPath = parser.value(u"worksheet"_s);
    const QString pdfPath = parser.value(u"pdf"_s);
    // The value is empty both when --pdf is missing and when it is given an empty name, so one
    // test covers the two.
    if (pdfPath.isEmpty())
        return fail(u"--worksheet needs --pdf OUT.pdf"_s);
    if (!parser.positionalArguments().isEmpty())
        return fail(u"--worksheet takes no further arguments: %1"_s.arg(
            parser.positionalArguments().join(u' ')));

    WorksheetOptions options;
    options.amount = defaultAmount;
    // The mode is settled before the amount, because the amount's upper limit depends on it.
    // Without --mode it stays at the default of WorksheetOptions.
    if (parser.isSet(u"mode"_s)) {
        const std::optional<Mode> mode = modeNamed(parser.value(u"mode"_s));
        if (!mode)
            return fail(u"--mode must be one of %1"_s.arg(modeList()));
        options.mode = *mode;
    }
    if (parser.isSet(u"amount"_s)) {
        bool ok = false;
        options.amount = parser.value(u"amount"_s).toInt(&ok);
        const int limit = options.mode == Mode::Beginnings ? beginningsAmountLimit
                                                           : PracticeState::defaultAmountMaximum;
        // Text that is no number clears ok, and a number outside the range is refused rather than
        // clamped: with beginnings, 1000 passes and 1001 fails.
        if (!ok || options.amount < 1 || options.amount > limit)
            return fail(u"--amount must be a whole number from 1 to %1"_s.arg(limit));
    }
    options.spreadEvenly = parser.isSet(u"spread"_s);
    // With this set, WorksheetMaker::render() takes its amounts from
    // WorksheetOptions::pageAmounts; options.amount is still checked above but does not shape the
    // pages.
    options.pagePerAmount = parser.isSet(u"pages-per-amount"_s);
    options.answerPage = parser.isSet(u"answers"_s);
    options.lineNumbers = parser.isSet(u"line-numbers"_s);

    // Optional only because the source is built in one of two ways, with the given seed or without
    // one. One branch always fills it, so it can be dereferenced below.
    std::optional<SeededRandomSource> random;
    if (parser.isSet(u"seed"_s)) {
        bool ok = false;
        const quint32 seed = parser.value(u"seed"_s).toUInt(&ok);
        // toUInt() also clears ok on overflow, so 4294967296 is refused instead of wrapping round
        // to 0.
        if (!ok)
            return fail(u"--seed must be a whole number from 0 to 4294967295"_s);
        random.emplace(seed);
    } else {
        random.emplace();
    }

    // Nothing has been written up to here, so a text that cannot be read leaves the PDF path
    // untouched.
    const TextFileImport::Result text = TextFileImport::read(textPath);
    if (!text.ok())
        return fail(text.refusal);
    const FileResult written = WorksheetPrinter::writePdf(pdfPath, text.text.title, text.text.text,
                                                          options, PracticeFont::family, *random);
    if (!written.ok())
        return fail(written.message());
    return 0;
}

} // namespace WorksheetCommand
