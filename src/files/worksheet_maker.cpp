/*
 * Builds the pages of a worksheet from a text in three steps: wrap() breaks it into display lines
 * for the paper's width, render() runs the practice engine over them once per section, and
 * WorksheetLayout places the results on pages. All three steps use the paper's text font, so that
 * line breaks and blank widths agree. The random source is passed by reference through every
 * render, so the order of the sections decides which words each one hides.
 */
#include "files/worksheet_maker.h"

#include "files/worksheet_paper.h"
#include "practice/display_layout.h"
#include "practice/font_text_measure.h"
#include "practice/practice_engine.h"
#include "practice/practice_state.h"

#include <QTextLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

PaperLines WorksheetMaker::wrap(const QString &text, const QFont &font, qreal width)
{
    PaperLines lines;
    // The blank line in front and its number 0 go in together; from here on both lists must keep
    // the same length, as the layout reads them by the same index.
    lines.displayLines.append(QString());
    lines.textLineNumbers.append(0);
    QTextLayout layout;
    DisplayLayout::setUpLineBreaker(layout, font);
    int textLine = 0;
    // A tab would print as a box or nothing: paper gets blanks in its place.
    const QString untabbed = text.contains(u'\t') ? QString(text).replace(u'\t', u"    "_s) : text;
    DisplayLayout::forEachParagraph(untabbed, [&](QStringView paragraph) {
        DisplayLayout::wrapParagraph(layout, paragraph, width, lines.displayLines);
        ++textLine;
        lines.textLineNumbers.append(textLine);
        // Fills the continuation lines with 0. If the first paragraph wraps into three lines and
        // the second fits on one, the numbers are 0, 1, 0, 0, 2. Each paragraph must add at least
        // one display line, or this would cut off the number just appended.
        lines.textLineNumbers.resize(lines.displayLines.size(), 0);
    });
    return lines;
}

QList<WorksheetSection> WorksheetMaker::render(const PaperLines &lines,
                                               const WorksheetOptions &options,
                                               const TextMeasure &measure, RandomSource &random)
{
    // Each section gets a fresh state, so that no setting carries over from one to the next; only
    // the random source moves on.
    auto renderAt = [&](Mode mode, int amount) {
        PracticeState state;
        state.selectMode(mode);
        state.setSpreadEvenly(options.spreadEvenly);
        // Beginnings may go past 10; the render clamps it to the longest line.
        state.setAmountMaximum(std::max(PracticeState::defaultAmountMaximum, amount));
        state.setAmount(amount);
        return PracticeEngine::render(lines.displayLines, state, {}, true, measure, random);
    };

    QList<WorksheetSection> sections;
    if (options.pagePerAmount) {
        for (int amount : WorksheetOptions::pageAmounts) {
            sections.append(
                WorksheetSection{tr("Amount %1").arg(amount), renderAt(options.mode, amount)});
        }
    } else {
        sections.append(WorksheetSection{QString(), renderAt(options.mode, options.amount)});
    }
    // Rendered after the exercise sections, so that turning the answers on or off does not change
    // the words drawn for them.
    if (options.answerPage)
        sections.append(WorksheetSection{tr("Answers"), renderAt(Mode::ShowAll, 1)});
    return sections;
}

Worksheet WorksheetMaker::make(const QString &title, const QString &text,
                               const WorksheetOptions &options, const WorksheetPaper &paper,
                               RandomSource &random)
{
    const PaperLines lines = wrap(text, paper.textFont(), paper.textWidth());
    const FontTextMeasure measure(paper.textFont());
    return WorksheetLayout::layOut(title, lines, render(lines, options, measure, random), measure,
                                   paper.linesPerPage(), options.lineNumbers);
}

// Counts with the same paragraph splitter as wrap(), so the result equals the highest line number
// given there. It is a separate pass because the paper needs the count to find its text width, and
// wrap() needs that width.
int WorksheetMaker::textLineCount(const QString &text)
{
    int count = 0;
    DisplayLayout::forEachParagraph(text, [&count](QStringView) { ++count; });
    return count;
}
