/*
 * Turns the display lines into what the practice view shows: a word list, a mask with one flag per
 * entry, the transformed lines and the captions. The member render picks the cheapest source for
 * the word list and passes the last mask on to the static render, whose result replaces the old
 * one whole. That mask thus carries the hidden words from one render to the next, and hideEntries
 * changes it in between. New display lines make the word list stale, and the next render replaces
 * it.
 */
#include "practice/practice_engine.h"

#include "practice/random_source.h"
#include "practice/reveal_lookup.h"
#include "practice/text_measure.h"
#include "practice/word_selection.h"
#include "practice/word_transforms.h"

#include <algorithm>
#include <optional>
#include <utility>

bool PracticeEngine::render(bool newHiddenWords, const TextMeasure &measure, RandomSource &random)
{
    if (m_state.renderSuspended())
        return false;
    // The word list depends on the display lines alone; a mode change keeps it.
    WordList words = m_wordListCurrent ? m_result.wordList
                     : m_laidOutWords  ? *std::move(m_laidOutWords)
                                       : WordList::build(m_displayLines);
    // Moving the list out leaves the optional engaged with a moved-from value, so it is emptied
    // here; a later render must not take it for a word list.
    m_laidOutWords.reset();
    std::optional<QList<double>> weights;
    if (m_entryWeights && m_state.weakWordsFirst() &&
        Modes::takesWeakWordsFirst(m_state.activeMode()))
        weights = m_entryWeights(m_displayLines);
    m_result = render(std::move(words), m_state, m_result.mask, newHiddenWords, measure, random,
                      weights ? &*weights : nullptr);
    // Set only after the render has returned: if it throws, the old result stays, and a list that
    // was stale is built anew next time.
    m_wordListCurrent = true;
    m_rendered = true;
    return true;
}

void PracticeEngine::hideEntries(const QList<qsizetype> &entries)
{
    // Starts from nothing hidden, so the given entries replace the earlier choice. With 5 entries,
    // {1, 3, 3, 9} hides 1 and 3: the duplicate changes nothing and 9 is out of range.
    QList<bool> mask(m_result.wordList.size(), false);
    for (qsizetype entry : entries) {
        if (entry >= 0 && entry < mask.size())
            mask[entry] = true;
    }
    // The shown lines and captions still belong to the old mask until a render without new hidden
    // words follows.
    m_result.mask = std::move(mask);
}

RevealHit PracticeEngine::lookUp(const RevealQuery &query) const
{
    return RevealLookup::lookUp(m_result, m_displayLines, query);
}

RenderResult PracticeEngine::render(const QStringList &displayLines, PracticeState &state,
                                    const QList<bool> &previousMask, bool newHiddenWords,
                                    const TextMeasure &measure, RandomSource &random,
                                    const QList<double> *entryWeights)
{
    return render(WordList::build(displayLines), state, previousMask, newHiddenWords, measure,
                  random, entryWeights);
}

RenderResult PracticeEngine::render(WordList words, PracticeState &state,
                                    const QList<bool> &previousMask, bool newHiddenWords,
                                    const TextMeasure &measure, RandomSource &random,
                                    const QList<double> *entryWeights)
{
    RenderResult r;
    r.wordList = std::move(words);
    const qsizetype entryCount = r.wordList.size();

    r.mask = previousMask;
    WordList::resizeMask(r.mask, entryCount);

    // The range is known before any token is transformed, so the amount is clamped first and
    // the render runs once at the clamped amount; a clamp counts as a change of the amount.
    const QList<int> &counts = r.wordList.lineTokenCounts();
    int maximum = PracticeState::defaultAmountMaximum;
    if (state.beginningsFlag()) {
        // Beginnings ranges up to the token count of the longest line: counts of 0, 7 and 4 give
        // 7. Lines without tokens still give 1.
        maximum =
            std::max(1, counts.isEmpty() ? 1 : *std::max_element(counts.begin(), counts.end()));
    }
    r.amountChanged = state.setAmountMaximum(maximum);
    if (newHiddenWords || r.amountChanged) {
        const bool weakFirst = entryWeights && state.weakWordsFirst() &&
                               Modes::takesWeakWordsFirst(state.activeMode());
        r.mask = weakFirst ? WordSelection::selectWeakWordsFirst(entryCount, state.amount(),
                                                                 *entryWeights, random)
                           : WordSelection::selectHiddenWords(entryCount, state.amount(),
                                                              state.spreadEvenly(),
                                                              state.beginningsFlag(), random);
    }

    const Mode mode = state.activeMode();
    r.mode = mode;
    r.firstLetterFlag = state.firstLetterFlag();
    // Read after the maximum was set, so this is the clamped amount.
    r.amount = state.amount();
    r.amountMinimum = state.amountMinimum();
    r.amountMaximum = state.amountMaximum();
    ShownForms forms;
    forms.firstLetter = r.firstLetterFlag;
    forms.blanks = state.blanksFlag();
    forms.dashFirst = state.dashFirstFlag();
    forms.cover = state.coverFlag();
    forms.scramble = state.scrambleFlag();
    forms.wholeWord = state.wholeWordScrambleFlag();
    forms.beginnings = state.beginningsFlag();
    forms.keptTokens = WordTransforms::beginningsKept(r.amount);
    // Fills in the dashed count, which the caption below needs. The hidden words are drawn before
    // this call uses the generator, so the same seed gives the same mask whatever the forms draw.
    r.shownLines = ShownLines::render(r.wordList, r.mask, forms, measure, random, r.dashedCount);

    r.wordCounterCaption = counterCaptionFor(
        state, entryCount, std::count(r.mask.cbegin(), r.mask.cend(), true), r.dashedCount);
    r.quickRevealCaption = quickRevealCaptionFor(entryCount);
    return r;
}

QString PracticeEngine::counterCaptionFor(const PracticeState &state, qsizetype entryCount,
                                          qsizetype masked, qsizetype dashed)
{
    // Later cases override earlier ones. With 120 entries and 30 masked the caption reads "120/30
    // ", with everything shown "120/0 ", and in first-letter mode "120/120 " whatever the mask
    // holds.
    qsizetype hidden = masked;
    if (state.showAllFlag())
        hidden = 0;
    if (state.beginningsFlag())
        hidden = dashed;
    if (state.activeMode() == Mode::FirstLetter)
        hidden = entryCount;
    return QString::number(entryCount) % u'/' % QString::number(hidden) % u' ';
}

QString PracticeEngine::quickRevealCaptionFor(qsizetype entryCount)
{
    return QString::number(entryCount) % u"/0 ";
}
