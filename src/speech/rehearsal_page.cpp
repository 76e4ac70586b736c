/*
 * Builds the lines to show for the current step of a run. Lines outside the gap are copied as they
 * are, and so is the gap once revealed; before that, its spoken ranges go token by token through
 * the transform of the active mode.
 */
#include "speech/rehearsal_page.h"

#include "practice/practice_state.h"
#include "practice/word_transforms.h"
#include "speech/rehearsal_run.h"
#include "speech/script_text.h"

namespace {

// One token in the mode's hidden form.
QString hiddenToken(const QString &token, const PracticeState &state, RandomSource &random)
{
    // The first flag set wins, so the order of these tests decides when several are on.
    if (state.firstLetterFlag())
        return WordTransforms::firstLetter(token, state.blanksFlag(), true, state.dashFirstFlag());
    if (state.scrambleFlag())
        return WordTransforms::scramble(token, state.wholeWordScrambleFlag(), true, random);
    if (state.beginningsFlag())
        return WordTransforms::firstLetter(token, true, true, state.dashFirstFlag());
    return WordTransforms::cover(token, true);
}

} // namespace

QString RehearsalPage::hidden(const QString &line, const QList<ScriptText::Range> &parts,
                              const PracticeState &state, RandomSource &random)
{
    // Copies the text between the parts unchanged and hides only what lies inside them. The parts
    // must be in order and must not overlap, since each copy starts where the last part ended.
    QString out;
    out.reserve(line.size() + 8);
    qsizetype at = 0;
    for (const auto &[start, length] : parts) {
        out.append(QStringView(line).sliced(at, start - at));
        // Tokens are the runs between blanks; the blanks stay.
        const QStringView part = QStringView(line).sliced(start, length);
        qsizetype i = 0;
        while (i < part.size()) {
            qsizetype end = i;
            while (end < part.size() && !part.at(end).isSpace())
                ++end;
            if (end > i)
                out.append(hiddenToken(part.sliced(i, end - i).toString(), state, random));
            while (end < part.size() && part.at(end).isSpace())
                out.append(part.at(end++));
            i = end;
        }
        at = start + length;
    }
    out.append(QStringView(line).sliced(at));
    return out;
}

RehearsalPage RehearsalPage::build(const QStringList &textLines, const ScriptText &script,
                                   const RehearsalRun &run, const PracticeState &state,
                                   RandomSource &random)
{
    RehearsalPage page;
    const QList<int> gap = run.gap();
    // A finished run has no gap and gives an empty page.
    if (gap.isEmpty())
        return page;
    const int last = qMin(run.lastShownLine(), int(textLines.size()) - 1);
    page.firstLine = qMax(run.firstShownLine(), gap.first() - contextLines);
    const bool revealed = run.phase() == RehearsalRun::Phase::Revealed;
    page.lines.reserve(last - page.firstLine + 1);
    for (int line = page.firstLine; line <= last; ++line) {
        const QString &text = textLines.at(line);
        // A gap need not be contiguous: lines between its first and last that are not in it stay
        // readable.
        if (!gap.contains(line)) {
            page.lines.append(text);
            continue;
        }
        // Taken before the append, so it is the index the line is about to get.
        page.gap.append(int(page.lines.size()));
        if (revealed) {
            page.lines.append(text);
            continue;
        }
        page.lines.append(hidden(text, script.spokenRanges(line, text), state, random));
    }
    return page;
}
