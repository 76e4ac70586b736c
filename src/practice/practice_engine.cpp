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
    r.shownLines.resize(lineCount);

    // Each line's strings are reserved once: a long line must not be regrown token by token.
    {
        const QList<int> &counts = r.wordList.lineTokenCounts();
        qsizetype line = 0;
        qsizetype characters = 0;
        auto reserveLine = [&](qsizetype i) {
            const qsizetype tokens = counts.at(i);
            if (tokens == 0)
                return;
            const qsizetype marks = coverFlag ? 2 * tokens : 0;
            r.lineWords[i].reserve(characters + tokens + marks);
            r.firstLetterLineWords[i].reserve(characters + tokens + marks);
            r.scrambledLineWords[i].reserve(characters + tokens + marks);
            r.lineWordWidths[i].reserve(4 * tokens);
            r.shownLines[i].tokens.reserve(tokens);
        };
        for (qsizetype k = 0; k < entryCount && line < lineCount; ++k) {
            if (r.wordList.isLineBreak(k)) {
                reserveLine(line++);
                characters = 0;
            } else {
                characters += r.wordList.at(k).size();
            }
        }
        if (line < lineCount)
            reserveLine(line);
    }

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
        ShownLine &shown = r.shownLines[line];
        if (k == lineStart)
            shown.firstEntry = k;
        const QString &plain = r.wordList.at(k);
        const bool m = r.mask.at(k);
        QString &words = r.lineWords[line];
        QString &firsts = r.firstLetterLineWords[line];
        QString &scrambles = r.scrambledLineWords[line];

        // The token as the line words hold it (covered in Cover text); the other forms are
        // made from it. The view into `words` is used before `words` grows again.
        const qsizetype wordsAt = words.size();
        const bool covered = coverFlag && WordTransforms::appendCover(words, plain, m);
        if (!coverFlag)
            words.append(plain);
        const QStringView t = QStringView(words).sliced(wordsAt);
        const qsizetype firstsAt = firsts.size();
        const bool firstChanged =
            WordTransforms::appendFirstLetter(firsts, t, blanks, m, dashFirst);
        const qsizetype scramblesAt = scrambles.size();
        const bool scrambleChanged =
            WordTransforms::appendScramble(scrambles, t, wholeWord, m, random);

        ShownToken token;
        if (scrambleFlag)
            token.text =
                scrambleChanged ? QStringView(scrambles).sliced(scramblesAt).toString() : plain;
        else if (firstLetterFlag)
            token.text = firstChanged ? QStringView(firsts).sliced(firstsAt).toString() : plain;
        else
            token.text = covered ? t.toString() : plain;

        words.append(WordTransforms::tokenEnd);
        firsts.append(WordTransforms::tokenEnd);
        scrambles.append(WordTransforms::tokenEnd);

        // In the first-letter modes the token's width is that of what is shown (cover is off
        // there, so it is the first-letter form of the plain token).
        const int width = measure.width(firstLetterFlag ? token.text : plain);
        appendNumber(r.lineWordWidths[line], width);
        r.lineWordWidths[line].append(u',');

        token.x = shown.width;
        token.width = width;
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
    // Until Beginnings rewrites them, the beginnings line words are the line words.
    r.beginningsLineWords = beginningsFlag ? QStringList(lineCount) : r.lineWords;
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
        if (beginningsFlag)
            r.beginningsLineWords[i] = beginnings;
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
