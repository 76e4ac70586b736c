#include "practice/display_layout.h"

#include <QFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>
#include <vector>

QStringList DisplayLayout::wrapDisplayLines(const QString &text, const QFont &font, qreal width)
{
    QStringList lines;
    lines.append(QString());
    QTextLayout layout;
    setUpLineBreaker(layout, font);
    forEachParagraph(
        text, [&](QStringView paragraph) { wrapParagraph(layout, paragraph, width, lines); });
    return lines;
}

void DisplayLayout::setUpLineBreaker(QTextLayout &layout, const QFont &font)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
}

namespace {

// A paragraph of up to this many characters goes through the line breaker in one piece.
constexpr qsizetype wholeParagraphLength = 4096;
// Where a paragraph has blanks, each piece is about this long.
constexpr qsizetype blankPieceLength = 8192;
// How far back from a piece's end a blank to cut after is looked for.
constexpr qsizetype blankSearch = 64;

// Appends the lines of one text as the line breaker cuts it; the start of each line comes back
// in `starts` when asked.
void breakLines(QTextLayout &layout, const QString &text, qreal width, QStringList &lines,
                std::vector<qsizetype> *starts = nullptr)
{
    layout.setText(text);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.sliced(line.textStart(), line.textLength()));
        if (starts)
            starts->push_back(line.textStart());
    }
    layout.endLayout();
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(QChar::Nbsp);
}

} // namespace

void DisplayLayout::wrapParagraph(QTextLayout &layout, QStringView paragraph, qreal width,
                                  QStringList &lines)
{
    if (paragraph.isEmpty()) {
        lines.append(QString());
        return;
    }
    const qreal lineWidth = width >= 1 ? width : 1;
    if (paragraph.size() <= wholeParagraphLength) {
        breakLines(layout, paragraph.toString(), lineWidth, lines);
        return;
    }

    // A long paragraph is laid out in pieces of a few lines, each starting where the last line
    // of the piece before started: a line depends only on the text from its start to a little
    // past its end, so every line but the last of a piece is the line one pass would give. The
    // line breaker scans a run without breaks to its end for every line it cuts from it, which
    // makes a long run cost the square of its length in one pass, and a run wider than its
    // fixed-point widths can count is never wrapped. (One pass also shapes a paragraph in
    // runs of at most 4096 characters, counted from its start; where such a cut falls inside a
    // cluster of several characters, an emoji sequence say, the pieces can measure that one
    // line differently.)
    const qsizetype n = paragraph.size();
    std::optional<QTextBoundaryFinder> graphemes;
    qsizetype lineLength = 128; // characters per line, from the piece before
    qsizetype start = 0;
    QStringList pieceLines;
    std::vector<qsizetype> starts;
    while (start < n) {
        qsizetype end = start + blankPieceLength;
        const QStringView ahead = paragraph.sliced(start, std::min(n, end) - start);
        const bool hasBlank = std::any_of(ahead.begin(), ahead.end(), isBlank);
        if (!hasBlank)
            end = start + 4 * lineLength + blankSearch;
        for (;;) {
            if (end >= n) {
                end = n;
            } else {
                // Cut after a blank where there is one, so that no word is shaped in part;
                // otherwise between two characters.
                qsizetype cut = end;
                while (cut > end - blankSearch && cut > start + 1 && !isBlank(paragraph[cut - 1]))
                    --cut;
                if (isBlank(paragraph[cut - 1])) {
                    end = cut;
                } else {
                    if (!graphemes)
                        graphemes.emplace(QTextBoundaryFinder::Grapheme, paragraph);
                    graphemes->setPosition(end);
                    if (!graphemes->isAtBoundary())
                        end = std::max(graphemes->toPreviousBoundary(), start + 1);
                }
            }
            pieceLines.clear();
            starts.clear();
            breakLines(layout, paragraph.sliced(start, end - start).toString(), lineWidth,
                       pieceLines, &starts);
            // The last piece is taken whole; any other needs a line before its last.
            if (end == n || pieceLines.size() >= 2)
                break;
            end = start + 2 * (end - start);
        }
        if (end == n) {
            lines.append(pieceLines);
            break;
        }
        pieceLines.removeLast();
        lines.append(pieceLines);
        lineLength = std::max<qsizetype>(1, starts.back() / qsizetype(pieceLines.size()));
        start += starts.back();
    }
}
