#include "practice/practice_engine.h"

#include "practice/random_source.h"
#include "practice/reveal_lookup.h"
#include "practice/text_measure.h"
#include "practice/word_selection.h"
#include "practice/word_transforms.h"

#include <algorithm>

namespace {

// QString::number allocates a string per width; the widths list gets one per token.
void appendNumber(QString &out, int value)
{
    char16_t digits[12];
    int n = 0;
    const bool negative = value < 0;
    unsigned int v = negative ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        out.append(u'-');
    while (n > 0)
        out.append(QChar(digits[--n]));
}

} // namespace

bool PracticeEngine::render(bool newHiddenWords, const TextMeasure &measure, RandomSource &random)
{
    if (m_state.renderSuspended())
        return false;
    m_result = render(m_displayLines, m_state, m_result.mask, newHiddenWords, measure, random);
    m_rendered = true;
    return true;
}

RevealHit PracticeEngine::lookUp(const RevealQuery &query) const
{
    return RevealLookup::lookUp(m_result, m_displayLines, query);
}

RenderResult PracticeEngine::render(const QStringList &displayLines, PracticeState &state,
                                    const QList<bool> &previousMask, bool newHiddenWords,
                                    const TextMeasure &measure, RandomSource &random)
{
    RenderResult r;
    r.wordList = WordList::build(displayLines);
    const qsizetype entryCount = r.wordList.size();
    const qsizetype lineCount = displayLines.size();
    r.mask = previousMask;
    WordList::resizeMask(r.mask, entryCount);

    // The range is known before any token is transformed, so the amount is clamped first and
    // the render runs once at the clamped amount; a clamp counts as a change of the amount.
    int maximum = PracticeState::defaultAmountMaximum;
    if (state.beginningsFlag()) {
        const QList<int> &counts = r.wordList.lineTokenCounts();
        maximum =
            std::max(1, counts.isEmpty() ? 1 : *std::max_element(counts.begin(), counts.end()));
    }
    r.amountChanged = state.setAmountMaximum(maximum);
    if (newHiddenWords || r.amountChanged) {
        r.mask = WordSelection::selectHiddenWords(entryCount, state.amount(), state.spreadEvenly(),
                                                  state.beginningsFlag(), random);
    }

    const bool firstLetterFlag = state.firstLetterFlag();
    const bool blanks = state.blanksFlag();
    const bool dashFirst = state.dashFirstFlag();
    const bool coverFlag = state.coverFlag();
    const bool scrambleFlag = state.scrambleFlag();
    const bool wholeWord = state.wholeWordScrambleFlag();
    const bool beginningsFlag = state.beginningsFlag();
    r.firstLetterFlag = firstLetterFlag;

    r.lineWordWidths.resize(lineCount);
    r.lineWords.resize(lineCount);
    r.firstLetterLineWords.resize(lineCount);
    r.scrambledLineWords.resize(lineCount);
    r.beginningsLineWords.resize(lineCount);
    r.shownLines.resize(lineCount);

    qsizetype line = 0;
    qsizetype lineStart = 0;
    for (qsizetype k = 0; k < entryCount; ++k) {
        if (r.wordList.isLineBreak(k)) {
            ++line;
            lineStart = k + 1;
            continue;
        }
        if (line >= lineCount)
            break;
        if (k == lineStart)
            r.shownLines[line].firstEntry = k;
        QString t = r.wordList.at(k);
        const bool m = r.mask.at(k);

        QString first = WordTransforms::firstLetter(t, blanks, m, dashFirst);
        const int width = measure.width(firstLetterFlag ? first : t);
        appendNumber(r.lineWordWidths[line], width);
        r.lineWordWidths[line].append(u',');

        if (coverFlag && m) {
            t = WordTransforms::cover(t, m);
            first = WordTransforms::firstLetter(t, blanks, m, dashFirst);
        }
        const QString scrambled = WordTransforms::scramble(t, wholeWord, m, random);

        r.lineWords[line].append(t);
        r.lineWords[line].append(WordTransforms::tokenEnd);
        r.firstLetterLineWords[line].append(first);
        r.firstLetterLineWords[line].append(WordTransforms::tokenEnd);
        r.scrambledLineWords[line].append(scrambled);
        r.scrambledLineWords[line].append(WordTransforms::tokenEnd);

        ShownLine &shown = r.shownLines[line];
        ShownToken token;
        token.x = shown.width;
        token.width = width;
        token.text = scrambleFlag ? scrambled : firstLetterFlag ? first : t;
        shown.width += width;
        shown.tokens.append(std::move(token));
    }

    r.amount = state.amount();
    r.amountMinimum = state.amountMinimum();
    r.amountMaximum = state.amountMaximum();

    if (beginningsFlag) {
        for (ShownLine &shown : r.shownLines) {
            QStringList texts;
            texts.reserve(shown.tokens.size());
            for (const ShownToken &token : std::as_const(shown.tokens))
                texts.append(token.text);
            r.dashedCount += WordTransforms::beginningsLine(texts, r.amount, dashFirst);
            for (qsizetype j = 0; j < texts.size(); ++j)
                shown.tokens[j].text = texts.at(j);
        }
    }

    r.linesToShow.resize(lineCount);
    for (qsizetype i = 0; i < lineCount; ++i) {
        const ShownLine &shown = r.shownLines.at(i);
        QString text;
        QString beginnings;
        for (const ShownToken &token : shown.tokens) {
            text.append(token.text);
            if (beginningsFlag) {
                beginnings.append(token.text);
                beginnings.append(WordTransforms::tokenEnd);
            }
        }
        r.linesToShow[i] = text;
        r.beginningsLineWords[i] = beginningsFlag ? beginnings : r.lineWords.at(i);
    }

    qsizetype hidden = std::count(r.mask.cbegin(), r.mask.cend(), true);
    if (state.showAllFlag())
        hidden = 0;
    if (beginningsFlag)
        hidden = r.dashedCount;
    if (state.activeMode() == Mode::FirstLetter)
        hidden = entryCount;
    r.wordCounterCaption = QString::number(entryCount) % u'/' % QString::number(hidden) % u' ';
    r.quickRevealCaption = QString::number(entryCount) % u"/0 ";
    return r;
}
