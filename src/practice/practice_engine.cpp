#include "practice/practice_engine.h"

#include "practice/random_source.h"
#include "practice/reveal_lookup.h"
#include "practice/text_measure.h"
#include "practice/word_selection.h"
#include "practice/word_transforms.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The shown form of each distinct token for either mask value, and its width, worked out on
// first use: a long text repeats its words, so most tokens cost a look-up only.
class TokenForms
{
public:
    TokenForms(const QStringList &tokens, const TextMeasure &measure)
        : m_tokens(tokens)
        , m_measure(measure)
        , m_plainWidths(std::size_t(tokens.size()), unknown)
    {}

    const QString &plain(int id) const { return m_tokens.at(id); }

    int plainWidth(int id)
    {
        int &width = m_plainWidths[std::size_t(id)];
        if (width == unknown)
            width = m_measure.width(m_tokens.at(id));
        return width;
    }

    // The one transformed form a mode shows of a hidden token; `make` turns the plain token
    // into it. Its width is measured only when asked for: most modes keep the plain width.
    struct Form
    {
        QString text;
        int width = unknown;
        bool made = false;
    };
    template<typename Make> const Form &form(int id, Make make, bool measured = false)
    {
        if (m_forms.empty())
            m_forms.resize(std::size_t(m_tokens.size()));
        Form &form = m_forms[std::size_t(id)];
        if (!form.made) {
            form.text = make(m_tokens.at(id));
            form.made = true;
        }
        if (measured && form.width == unknown) {
            form.width = form.text.isSharedWith(m_tokens.at(id)) ? plainWidth(id)
                                                                 : m_measure.width(form.text);
        }
        return form;
    }

    const WordTransforms::ScrambleShape &scrambleShape(int id, bool wholeWord)
    {
        if (m_shapes.empty())
            m_shapes.resize(std::size_t(m_tokens.size()));
        std::optional<WordTransforms::ScrambleShape> &shape = m_shapes[std::size_t(id)];
        if (!shape)
            shape = WordTransforms::scrambleShape(m_tokens.at(id), wholeWord);
        return *shape;
    }

private:
    static constexpr int unknown = std::numeric_limits<int>::min();

    const QStringList &m_tokens;
    const TextMeasure &m_measure;
    std::vector<int> m_plainWidths;
    std::vector<Form> m_forms;
    std::vector<std::optional<WordTransforms::ScrambleShape>> m_shapes;
};

} // namespace

bool PracticeEngine::render(bool newHiddenWords, const TextMeasure &measure, RandomSource &random)
{
    if (m_state.renderSuspended())
        return false;
    // The word list depends on the display lines alone; a mode change keeps it.
    WordList words = m_wordListCurrent ? m_result.wordList : WordList::build(m_displayLines);
    std::optional<QList<double>> weights;
    if (m_entryWeights && m_state.weakWordsFirst() &&
        Modes::takesWeakWordsFirst(m_state.activeMode()))
        weights = m_entryWeights(m_displayLines);
    m_result = render(std::move(words), m_state, m_result.mask, newHiddenWords, measure, random,
                      weights ? &*weights : nullptr);
    m_wordListCurrent = true;
    m_rendered = true;
    return true;
}

void PracticeEngine::hideEntries(const QList<qsizetype> &entries)
{
    QList<bool> mask(m_result.wordList.size(), false);
    for (qsizetype entry : entries) {
        if (entry >= 0 && entry < mask.size())
            mask[entry] = true;
    }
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
    const qsizetype lineCount = r.wordList.lineCount();
    r.mask = previousMask;
    WordList::resizeMask(r.mask, entryCount);

    // The range is known before any token is transformed, so the amount is clamped first and
    // the render runs once at the clamped amount; a clamp counts as a change of the amount.
    const QList<int> &counts = r.wordList.lineTokenCounts();
    int maximum = PracticeState::defaultAmountMaximum;
    if (state.beginningsFlag()) {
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
    const bool firstLetterFlag = state.firstLetterFlag();
    const bool blanks = state.blanksFlag();
    const bool dashFirst = state.dashFirstFlag();
    const bool coverFlag = state.coverFlag();
    const bool scrambleFlag = state.scrambleFlag();
    const bool wholeWord = state.wholeWordScrambleFlag();
    const bool beginningsFlag = state.beginningsFlag();
    r.mode = mode;
    r.firstLetterFlag = firstLetterFlag;
    r.amount = state.amount();
    r.amountMinimum = state.amountMinimum();
    r.amountMaximum = state.amountMaximum();
    // Beginnings dashes every token of a line from the amount-th on.
    const qsizetype keptTokens = WordTransforms::beginningsKept(r.amount);

    // Only the form the mode shows is made. In the first-letter modes the token's width is
    // that of what is shown; everywhere else it is the plain token's (cover is off in the
    // first-letter modes, and Beginnings keeps the widths of the undashed tokens).
    TokenForms forms(r.wordList.distinctTokens(), measure);
    auto firstLetter = [&](const QString &plain) {
        return WordTransforms::firstLetter(plain, blanks, true, dashFirst);
    };
    auto cover = [](const QString &plain) { return WordTransforms::cover(plain, true); };
    auto dashed = [&](const QString &plain) {
        return WordTransforms::firstLetter(plain, true, true, dashFirst);
    };

    r.shownLines.resize(lineCount);
    qsizetype k = 0;
    for (qsizetype line = 0; line < lineCount; ++line, ++k) { // ++k passes the line break
        ShownLine &shown = r.shownLines[line];
        const int tokens = counts.at(line);
        if (tokens == 0)
            continue;
        shown.firstEntry = k;
        shown.tokens.reserve(tokens);
        for (int j = 0; j < tokens; ++j, ++k) {
            const int id = r.wordList.tokenId(k);
            const bool m = r.mask.at(k);
            ShownToken token;
            if (firstLetterFlag && (m || !blanks)) {
                // Without dashes every token shows its first character alone, whatever the mask.
                const auto &form = forms.form(id, firstLetter, true);
                token.text = form.text;
                token.width = form.width;
            } else {
                token.width = forms.plainWidth(id);
                if (coverFlag && m) {
                    token.text = forms.form(id, cover).text;
                } else if (scrambleFlag && m) {
                    // Drawn token by token, in order: the same seed scrambles the same way.
                    token.text = WordTransforms::scramble(
                        forms.plain(id), forms.scrambleShape(id, wholeWord), wholeWord, random);
                } else if (beginningsFlag && j >= keptTokens) {
                    token.text = forms.form(id, dashed).text;
                    ++r.dashedCount;
                } else {
                    token.text = forms.plain(id);
                }
            }
            token.x = shown.width;
            shown.width += token.width;
            shown.tokens.append(std::move(token));
        }
    }

    qsizetype hidden = std::count(r.mask.cbegin(), r.mask.cend(), true);
    if (state.showAllFlag())
        hidden = 0;
    if (beginningsFlag)
        hidden = r.dashedCount;
    if (mode == Mode::FirstLetter)
        hidden = entryCount;
    r.wordCounterCaption = QString::number(entryCount) % u'/' % QString::number(hidden) % u' ';
    r.quickRevealCaption = QString::number(entryCount) % u"/0 ";
    return r;
}
