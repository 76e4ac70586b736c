#pragma once

#include "practice/practice_state.h"
#include "practice/render_result.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class RandomSource;
class TextMeasure;
struct RevealHit;
struct RevealQuery;

// The practice view's model: the display lines, the practice state and the outcome of the last
// render. Widgets call it; it never calls a widget.
class PracticeEngine
{
public:
    PracticeState &state() { return m_state; }
    const PracticeState &state() const { return m_state; }

    // The view's wrapped lines, line 0 being the blank line in front of the text.
    void setDisplayLines(QStringList lines)
    {
        m_displayLines = std::move(lines);
        m_wordListCurrent = false;
        m_laidOutWords.reset();
    }
    // The same with their word list when it is known already.
    void setDisplayLines(QStringList lines, std::optional<WordList> words)
    {
        setDisplayLines(std::move(lines));
        m_laidOutWords = std::move(words);
    }
    const QStringList &displayLines() const { return m_displayLines; }

    // How much each entry of the word list of these display lines wants to be hidden first
    // (Weak words first); asked only when that rule chooses the hidden words.
    using EntryWeights = std::function<QList<double>(const QStringList &displayLines)>;
    void setEntryWeights(EntryWeights weights) { m_entryWeights = std::move(weights); }

    // Builds the word list (unless the display lines are the same as last time) and the shown
    // lines, choosing new hidden words when asked
    // (and whenever the amount had to be clamped into its range). Returns false and changes
    // nothing while rendering is suspended.
    bool render(bool newHiddenWords, const TextMeasure &measure, RandomSource &random);
    bool hasRendered() const { return m_rendered; }
    // The third way of choosing hidden words, beside at random and spread evenly: exactly
    // these word-list entries of the last render, kept by the next render that keeps the mask.
    void hideEntries(const QList<qsizetype> &entries);
    // The hidden words the next render keeps by position, in place of the last render's.
    void keepMask(QList<bool> mask) { m_result.mask = std::move(mask); }
    const RenderResult &result() const { return m_result; }
    const QList<bool> &mask() const { return m_result.mask; }

    // The word counter's caption; empty before the first render.
    QString wordCounterCaption() const { return m_result.wordCounterCaption; }
    QString quickRevealCaption() const { return m_result.quickRevealCaption; }

    // The counter's captions for a render of the state's mode over `entryCount` entries, of
    // which the mask hides `masked` and Beginnings dashes `dashed`.
    static QString counterCaptionFor(const PracticeState &state, qsizetype entryCount,
                                     qsizetype masked, qsizetype dashed);
    static QString quickRevealCaptionFor(qsizetype entryCount);

    // The text under a point of the view, from the last render.
    RevealHit lookUp(const RevealQuery &query) const;

    // The pure render: the state's amount and range are updated, everything else comes back.
    // Weak words first needs the entry weights; without them the random rule chooses.
    static RenderResult render(const QStringList &displayLines, PracticeState &state,
                               const QList<bool> &previousMask, bool newHiddenWords,
                               const TextMeasure &measure, RandomSource &random,
                               const QList<double> *entryWeights = nullptr);

private:
    static RenderResult render(WordList words, PracticeState &state,
                               const QList<bool> &previousMask, bool newHiddenWords,
                               const TextMeasure &measure, RandomSource &random,
                               const QList<double> *entryWeights);

    PracticeState m_state;
    QStringList m_displayLines;
    RenderResult m_result;
    bool m_rendered = false;
    EntryWeights m_entryWeights;
    // The last result's word list was built from the display lines as they are.
    bool m_wordListCurrent = false;
    // The display lines' word list as their layout numbered it, until the next render.
    std::optional<WordList> m_laidOutWords;
};
