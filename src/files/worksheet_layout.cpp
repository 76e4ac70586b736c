#include "files/worksheet_layout.h"

#include "practice/string_manager.h"
#include "practice/text_measure.h"

#include <algorithm>

namespace {

// Where the word core of a token lies: the separators in front belong to a line's first
// token, the ones behind to every token.
struct CoreSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

CoreSpan coreOf(QStringView token)
{
    CoreSpan span;
    while (span.start < token.size() && StringManager::isSeparator(token[span.start]))
        ++span.start;
    span.end = span.start;
    while (span.end < token.size() && !StringManager::isSeparator(token[span.end]))
        ++span.end;
    return span;
}

// Joins neighbouring text into one piece, so that a line prints as few runs as possible.
class PieceBuilder
{
public:
    void appendText(QStringView text, int x)
    {
        if (text.isEmpty())
            return;
        if (!m_pieces.isEmpty() && !m_pieces.last().blank)
            m_pieces.last().text.append(text);
        else
            m_pieces.append(WorksheetPiece{text.toString(), x, 0, false});
    }
    void appendBlank(int x, int width) { m_pieces.append(WorksheetPiece{{}, x, width, true}); }
    QList<WorksheetPiece> take() { return std::move(m_pieces); }

private:
    QList<WorksheetPiece> m_pieces;
};

} // namespace

QList<WorksheetPiece> WorksheetLayout::pieces(const RenderResult &result, qsizetype line,
                                              const QString &displayLine,
                                              const TextMeasure &measure)
{
    const ShownLine shown = result.shownLines.at(line);
    PieceBuilder builder;
    // A line without a word character gives the word list no token; it hides nothing.
    if (shown.tokens.isEmpty()) {
        builder.appendText(displayLine, 0);
        return builder.take();
    }
    const bool cover = result.mode == Mode::CoverText;
    for (qsizetype j = 0; j < shown.tokens.size(); ++j) {
        const ShownToken &token = shown.tokens.at(j);
        const qsizetype entry = shown.firstEntry + j;
        if (!cover || !result.mask.at(entry)) {
            builder.appendText(token.text, token.x);
            continue;
        }
        // The plain token, not its covered form: the marks around the core are the view's.
        const QString &plain = result.wordList.at(entry);
        const CoreSpan core = coreOf(plain);
        const QStringView before = QStringView(plain).first(core.start);
        const QStringView word = QStringView(plain).sliced(core.start, core.end - core.start);
        const int blankX = token.x + (before.isEmpty() ? 0 : measure.width(before.toString()));
        const int blankWidth = measure.width(word.toString());
        builder.appendText(before, token.x);
        builder.appendBlank(blankX, blankWidth);
        builder.appendText(QStringView(plain).sliced(core.end), blankX + blankWidth);
    }
    return builder.take();
}

Worksheet WorksheetLayout::layOut(const QString &title, const PaperLines &lines,
                                  const QList<WorksheetSection> &sections,
                                  const TextMeasure &measure, int linesPerPage, bool lineNumbers)
{
    linesPerPage = std::max(1, linesPerPage);
    Worksheet sheet;
    sheet.title = title;
    for (const WorksheetSection &section : sections) {
        auto newPage = [&] {
            if (sheet.pages.size() >= maximumPages) {
                sheet.complete = false;
                return false;
            }
            WorksheetPage page;
            page.number = int(sheet.pages.size()) + 1;
            page.caption = section.caption;
            sheet.pages.append(std::move(page));
            return true;
        };
        if (!newPage())
            return sheet;
        // Display line 0 is the engine's blank line in front of the text: no line on paper.
        for (qsizetype i = 1; i < section.result.shownLines.size(); ++i) {
            if (sheet.pages.last().lines.size() >= linesPerPage && !newPage())
                return sheet;
            WorksheetLine printed;
            printed.number = lineNumbers ? lines.textLineNumbers.value(i) : 0;
            printed.pieces = pieces(section.result, i, lines.displayLines.value(i), measure);
            sheet.pages.last().lines.append(std::move(printed));
        }
    }
    return sheet;
}
