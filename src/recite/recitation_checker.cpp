#include "recite/recitation_checker.h"

#include "recite/text_words.h"
#include "recite/word_comparison.h"

#include <QHash>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// How far ahead in a very long run a put-in word is looked for to pair with a left-out one.
constexpr qsizetype pairingWindow = 8;
// How far a run of left-out or put-in words is moved at most to line up with a line.
constexpr qsizetype maximumSlide = 64;
// Alignments of more words than this are first cut at sure matches.
constexpr qsizetype anchoredAlignmentLength = 1024;
// Beyond this bound on its work (the words of both sides by those of the shorter), a stretch
// is not aligned word by word; it keeps a megabyte of unrelated words from taking minutes.
constexpr double maximumEditScriptCost = 4e9;

using Pairs = std::vector<std::pair<qsizetype, qsizetype>>;

// One step of the edit script: a text word kept (and the recited word it matched), left out,
// or a recited word put in.
struct Step
{
    dtl::edit_t type = dtl::SES_COMMON;
    qsizetype text = -1;
    qsizetype recited = -1;
};

// The shortest edit script between the keys from..to of both sides, appended to `steps`. A
// pair of stretches too far apart to compare in reasonable time is taken as all left out and
// all put in.
void appendEditScript(std::vector<Step> &steps, const std::vector<int> &text, qsizetype textFrom,
                      qsizetype textTo, const std::vector<int> &recited, qsizetype recitedFrom,
                      qsizetype recitedTo)
{
    const qsizetype m = textTo - textFrom;
    const qsizetype n = recitedTo - recitedFrom;
    const double cost = double(m + n) * double(std::min(m, n));
    if (m == 0 || n == 0 || cost > maximumEditScriptCost) {
        for (qsizetype i = textFrom; i < textTo; ++i)
            steps.push_back(Step{dtl::SES_DELETE, i, -1});
        for (qsizetype j = recitedFrom; j < recitedTo; ++j)
            steps.push_back(Step{dtl::SES_ADD, -1, j});
        return;
    }
    const std::vector<int> a(text.begin() + textFrom, text.begin() + textTo);
    const std::vector<int> b(recited.begin() + recitedFrom, recited.begin() + recitedTo);
    dtl::Diff<int, std::vector<int>> diff(a, b);
    diff.compose();
    for (const auto &[key, info] : diff.getSes().getSequence()) {
        const qsizetype i =
            info.type == dtl::SES_ADD ? -1 : textFrom + qsizetype(info.beforeIdx - 1);
        const qsizetype j =
            info.type == dtl::SES_DELETE ? -1 : recitedFrom + qsizetype(info.afterIdx - 1);
        steps.push_back(Step{info.type, i, j});
    }
}

// Word pairs that must align: runs of three words met exactly once on each side, kept where
// they follow each other in order on both (the longest such chain). They cut a long alignment
// into short ones, whose cost grows with the words that differ, not with the whole text.
std::vector<std::pair<qsizetype, qsizetype>> anchors(const std::vector<int> &text,
                                                     const std::vector<int> &recited)
{
    auto trigram = [](const std::vector<int> &keys, qsizetype i) {
        return (quint64(keys[std::size_t(i)]) * 0x9E3779B97F4A7C15ULL) ^
               (quint64(keys[std::size_t(i + 1)]) << 21) ^ quint64(keys[std::size_t(i + 2)]) ^
               (quint64(keys[std::size_t(i + 2)]) << 42);
    };
    // Where each trigram stands on one side, or -1 once it is met twice.
    using Places = std::unordered_map<quint64, qsizetype>;
    auto places = [&](const std::vector<int> &keys) {
        Places at;
        at.reserve(keys.size());
        for (qsizetype i = 0; i + 2 < qsizetype(keys.size()); ++i) {
            auto [it, inserted] = at.try_emplace(trigram(keys, i), i);
            if (!inserted)
                it->second = -1;
        }
        return at;
    };
    const Places inText = places(text);
    const Places inRecited = places(recited);
    std::vector<std::pair<qsizetype, qsizetype>> candidates;
    for (qsizetype i = 0; i + 2 < qsizetype(text.size()); ++i) {
        const quint64 t = trigram(text, i);
        if (inText.at(t) != i)
            continue;
        const auto found = inRecited.find(t);
        const qsizetype j = found == inRecited.end() ? -1 : found->second;
        if (j >= 0 && std::equal(text.begin() + i, text.begin() + i + 3, recited.begin() + j))
            candidates.emplace_back(i, j);
    }
    // Longest chain increasing on the recited side (the text side already is).
    std::vector<qsizetype> tails;
    std::vector<qsizetype> previous(candidates.size(), -1);
    for (qsizetype c = 0; c < qsizetype(candidates.size()); ++c) {
        const qsizetype j = candidates[std::size_t(c)].second;
        const auto it =
            std::lower_bound(tails.begin(), tails.end(), j, [&](qsizetype k, qsizetype v) {
                return candidates[std::size_t(k)].second < v;
            });
        if (it != tails.begin())
            previous[std::size_t(c)] = *(it - 1);
        if (it == tails.end())
            tails.push_back(c);
        else
            *it = c;
    }
    std::vector<std::pair<qsizetype, qsizetype>> chain;
    for (qsizetype c = tails.empty() ? -1 : tails.back(); c >= 0; c = previous[std::size_t(c)])
        chain.push_back(candidates[std::size_t(c)]);
    std::reverse(chain.begin(), chain.end());
    // Each anchor stands for its three word pairs; overlapping ones that would cross are dropped.
    std::vector<std::pair<qsizetype, qsizetype>> pairs;
    for (const auto &[i, j] : chain) {
        for (qsizetype d = 0; d < 3; ++d) {
            if (pairs.empty() || (i + d > pairs.back().first && j + d > pairs.back().second))
                pairs.emplace_back(i + d, j + d);
        }
    }
    return pairs;
}

std::vector<Step> editScript(const std::vector<int> &text, const std::vector<int> &recited)
{
    std::vector<Step> steps;
    const qsizetype m = qsizetype(text.size());
    const qsizetype n = qsizetype(recited.size());
    if (m + n < anchoredAlignmentLength) {
        appendEditScript(steps, text, 0, m, recited, 0, n);
        return steps;
    }
    qsizetype i = 0;
    qsizetype j = 0;
    for (const auto &[ai, aj] : anchors(text, recited)) {
        appendEditScript(steps, text, i, ai, recited, j, aj);
        steps.push_back(Step{dtl::SES_COMMON, ai, aj});
        i = ai + 1;
        j = aj + 1;
    }
    appendEditScript(steps, text, i, m, recited, j, n);
    return steps;
}

// How a span of words of one side lies on its lines: the lines it holds whole, then how many
// of its two ends fall at a line's ends. The more lines whole, the better a gap explains them.
struct LineFit
{
    int wholeLines = 0;
    int ends = 0;

    LineFit operator+(const LineFit &other) const
    {
        return {wholeLines + other.wholeLines, ends + other.ends};
    }
    auto operator<=>(const LineFit &) const = default;
};

// One side of the alignment for moving runs: the keys and lines of its words.
class Side
{
public:
    Side(const std::vector<int> &keys, std::vector<int> lines, qsizetype Step::*position)
        : m_keys(keys)
        , m_lines(std::move(lines))
        , m_position(position)
        , m_startsBefore(m_lines.size() + 1, 0)
    {
        for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i)
            m_startsBefore[std::size_t(i + 1)] = m_startsBefore[std::size_t(i)] + startsLine(i);
    }

    const std::vector<int> &keys() const { return m_keys; }
    qsizetype Step::*position() const { return m_position; }

    // The words a..b, both included.
    LineFit fit(qsizetype a, qsizetype b) const
    {
        const qsizetype starts =
            m_startsBefore[std::size_t(b + 1)] - m_startsBefore[std::size_t(a)];
        // Every line that starts in the span ends in it, but perhaps the last.
        const qsizetype whole = starts == 0 || endsLine(b) ? starts : starts - 1;
        return {int(whole), int(startsLine(a)) + int(endsLine(b))};
    }

private:
    bool startsLine(qsizetype i) const
    {
        return i == 0 || m_lines[std::size_t(i - 1)] != m_lines[std::size_t(i)];
    }
    bool endsLine(qsizetype i) const
    {
        return i + 1 == qsizetype(m_lines.size()) ||
               m_lines[std::size_t(i)] != m_lines[std::size_t(i + 1)];
    }

    const std::vector<int> &m_keys;
    std::vector<int> m_lines;
    qsizetype Step::*m_position;
    // How many lines start before each word.
    std::vector<qsizetype> m_startsBefore;
};

// The edit script gives one of several equally short alignments; where a run of left-out (or
// put-in) words can move along words equal to it, move it to where it best lies on the lines,
// so that a line left out shows as one missing line, not as a word borrowed from the next.
// A move up to the next run of its kind joins the two: a lone match between two gaps is then
// taken at its other occurrence, beside other matches (text "a b / c x d / e x f" recited
// "a b x f": the second "x", so that "c x d" is missing whole). With the lines lying as well
// either way, the runs are joined.
void lineUpRuns(std::vector<Step> &steps, const Side &text, const Side &recited)
{
    const qsizetype size = qsizetype(steps.size());
    auto isCommon = [&](qsizetype i) {
        return i >= 0 && i < size && steps[std::size_t(i)].type == dtl::SES_COMMON;
    };
    for (qsizetype s = 0; s < size;) {
        if (steps[std::size_t(s)].type == dtl::SES_COMMON) {
            ++s;
            continue;
        }
        const dtl::edit_t type = steps[std::size_t(s)].type;
        auto isGap = [&](qsizetype i) {
            return i >= 0 && i < size && steps[std::size_t(i)].type == type;
        };
        qsizetype e = s;
        while (isGap(e))
            ++e;
        if ((s > 0 && !isCommon(s - 1)) || (e < size && !isCommon(e))) {
            s = e;
            continue;
        }
        const Side &side = type == dtl::SES_DELETE ? text : recited;
        auto pos = [&](qsizetype i) { return steps[std::size_t(i)].*side.position(); };
        auto key = [&](qsizetype i) { return side.keys()[std::size_t(pos(i))]; };
        qsizetype left = 0;
        while (left < maximumSlide && isCommon(s - 1 - left) &&
               key(s - 1 - left) == key(e - 1 - left))
            ++left;
        qsizetype right = 0;
        while (right < maximumSlide && isCommon(e + right) && key(e + right) == key(s + right))
            ++right;
        // The runs of this kind that a move by `left` or `right` would join, as steps.
        qsizetype before = s - left;
        while (left > 0 && isGap(before - 1))
            --before;
        qsizetype after = e + right;
        while (right > 0 && isGap(after))
            ++after;
        const qsizetype first = pos(s);
        const qsizetype last = pos(e - 1);
        const LineFit beforeFit =
            before < s - left ? side.fit(pos(before), pos(s - left - 1)) : LineFit{};
        const LineFit afterFit =
            after > e + right ? side.fit(pos(e + right), pos(after - 1)) : LineFit{};
        // How this run and those it may join lie on the lines after a move; then whether it
        // joins one.
        auto value = [&](qsizetype shift) {
            if (shift == -left && before < s - left)
                return std::pair(side.fit(pos(before), last - left) + afterFit, true);
            if (shift == right && after > e + right)
                return std::pair(beforeFit + side.fit(first + right, pos(after - 1)), true);
            return std::pair(beforeFit + side.fit(first + shift, last + shift) + afterFit, false);
        };
        qsizetype best = 0;
        auto bestValue = value(0);
        for (qsizetype shift = -left; shift <= right; ++shift) {
            if (const auto v = value(shift); v > bestValue) {
                best = shift;
                bestValue = v;
            }
        }
        if (best == 0) {
            s = e + right;
            continue;
        }
        // The span from the first movable common to the last keeps its words on this side in
        // order; the other side's words of the commons keep their order too.
        const qsizetype from = s - left;
        const qsizetype to = e + right;
        std::vector<qsizetype> others;
        qsizetype Step::*other = side.position() == &Step::text ? &Step::recited : &Step::text;
        for (qsizetype i = from; i < to; ++i) {
            if (steps[std::size_t(i)].type == dtl::SES_COMMON)
                others.push_back(steps[std::size_t(i)].*other);
        }
        const qsizetype blockStart = s + best;
        const qsizetype blockEnd = e + best;
        const qsizetype firstOfSpan = pos(from);
        std::size_t nextOther = 0;
        for (qsizetype i = from; i < to; ++i) {
            Step &step = steps[std::size_t(i)];
            step.*side.position() = firstOfSpan + (i - from);
            if (i >= blockStart && i < blockEnd) {
                step.type = type;
                step.*other = -1;
            } else {
                step.type = dtl::SES_COMMON;
                step.*other = others[nextOther++];
            }
        }
        // A run that joined another is lined up again as the one run they make.
        s = !bestValue.second ? to : best < 0 ? before : blockStart;
    }
}

// Both sides of the alignment: the text words checked (as indices into the text) and the
// recited words, each with its comparison key as a number shared by equal keys.
class Alignment
{
public:
    Alignment(const TextWords &text, const TextWords &recited, const CheckOptions &options)
        : m_text(text)
        , m_recited(recited)
        , m_options(options)
    {}

    RecitationResult run();

private:
    int keyNumber(const QString &key)
    {
        const auto found = m_keyNumbers.constFind(key);
        if (found != m_keyNumbers.cend())
            return *found;
        const int number = int(m_keyNumbers.size());
        m_keyNumbers.insert(key, number);
        return number;
    }
    Pairs pair(const std::vector<qsizetype> &left, const std::vector<qsizetype> &put) const;
    void flushRun(RecitationResult &result, std::vector<qsizetype> &left,
                  std::vector<qsizetype> &put, qsizetype lastTextWord);
    const QString &gistKey(bool isText, qsizetype i) const
    {
        return isText ? m_textGist.at(i) : m_recitedGist.at(i);
    }
    QString recitedForm(qsizetype recitedIndex) const
    {
        const TextWord &w = m_recited.at(recitedIndex);
        return m_options.strictness == Strictness::Exact ? w.written : w.core;
    }

    const TextWords &m_text;
    const TextWords &m_recited;
    const CheckOptions &m_options;
    QHash<QString, int> m_keyNumbers;
    // The checked text words, as indices into the text.
    std::vector<qsizetype> m_checked;
    // Gist keys of the checked text words and of all recited words, for pairing by likeness.
    QStringList m_textGist;
    QStringList m_recitedGist;
    // Where each text word's entry stands in the result.
    std::vector<qsizetype> m_resultSlot;
};

RecitationResult Alignment::run()
{
    RecitationResult result;
    result.strictness = m_options.strictness;
    const TextPart part = m_text.part(m_options.firstLine, m_options.lastLine);
    result.firstLine = part.firstLine;
    result.lastLine = part.lastLine;
    const qsizetype first = part.firstWord;
    const qsizetype end = part.endWord;

    std::vector<bool> unchecked(std::size_t(std::max<qsizetype>(0, end - first)), false);
    for (qsizetype index : m_options.uncheckedWords) {
        if (index >= first && index < end)
            unchecked[std::size_t(index - first)] = true;
    }

    std::vector<int> textKeys;
    for (qsizetype i = first; i < end; ++i) {
        const TextWord &word = m_text.at(i);
        result.words.append(RecitedWord{i, word.line, WordOutcome::Missing, {}, -1});
        if (unchecked[std::size_t(i - first)]) {
            result.words.last().outcome = WordOutcome::Unchecked;
            continue;
        }
        m_resultSlot.push_back(result.words.size() - 1);
        m_checked.push_back(i);
        m_textGist.append(WordComparison::gistKey(word.core));
        textKeys.push_back(keyNumber(m_options.strictness == Strictness::Gist
                                         ? m_textGist.last()
                                         : WordComparison::key(word, m_options.strictness)));
    }
    std::vector<int> recitedKeys;
    recitedKeys.reserve(std::size_t(m_recited.size()));
    for (const TextWord &word : m_recited.words()) {
        m_recitedGist.append(WordComparison::gistKey(word.core));
        recitedKeys.push_back(keyNumber(m_options.strictness == Strictness::Gist
                                            ? m_recitedGist.last()
                                            : WordComparison::key(word, m_options.strictness)));
    }

    std::vector<Step> steps = editScript(textKeys, recitedKeys);
    std::vector<int> textLines;
    textLines.reserve(m_checked.size());
    for (qsizetype i : m_checked)
        textLines.push_back(m_text.at(i).line);
    std::vector<int> recitedLines;
    recitedLines.reserve(std::size_t(m_recited.size()));
    for (const TextWord &word : m_recited.words())
        recitedLines.push_back(word.line);
    lineUpRuns(steps, Side(textKeys, std::move(textLines), &Step::text),
               Side(recitedKeys, std::move(recitedLines), &Step::recited));

    std::vector<qsizetype> left;
    std::vector<qsizetype> put;
    qsizetype lastTextWord = -1;
    for (const Step &step : steps) {
        switch (step.type) {
        case dtl::SES_DELETE:
            left.push_back(step.text);
            break;
        case dtl::SES_ADD:
            put.push_back(step.recited);
            break;
        default: {
            flushRun(result, left, put, lastTextWord);
            const qsizetype checked = step.text;
            const qsizetype recited = step.recited;
            RecitedWord &word = result.words[m_resultSlot.at(std::size_t(checked))];
            word.outcome = WordOutcome::Right;
            word.recited = recitedForm(recited);
            word.recitedIndex = recited;
            lastTextWord = m_checked.at(std::size_t(checked));
            break;
        }
        }
    }
    flushRun(result, left, put, lastTextWord);
    result.scoreLines();
    return result;
}

Pairs Alignment::pair(const std::vector<qsizetype> &left, const std::vector<qsizetype> &put) const
{
    Pairs pairs;
    const qsizetype n = qsizetype(left.size());
    const qsizetype m = qsizetype(put.size());
    if (n == 0 || m == 0)
        return pairs;
    auto likeness = [&](qsizetype i, qsizetype j) {
        return WordComparison::similarity(gistKey(true, left[std::size_t(i)]),
                                          gistKey(false, put[std::size_t(j)]));
    };
    // As many put in as left out: each took the place of one.
    if (n == m) {
        for (qsizetype i = 0; i < n; ++i)
            pairs.emplace_back(i, i);
        return pairs;
    }
    if (n * m > RecitationChecker::maximumPairingCells) {
        qsizetype from = 0;
        for (qsizetype i = 0; i < n && from < m; ++i) {
            qsizetype best = -1;
            double bestLikeness = WordComparison::pairingSimilarity;
            for (qsizetype j = from; j < std::min(m, from + pairingWindow); ++j) {
                const double l = likeness(i, j);
                if (l >= bestLikeness) {
                    best = j;
                    bestLikeness = l;
                }
            }
            if (best >= 0) {
                pairs.emplace_back(i, best);
                from = best + 1;
            }
        }
        return pairs;
    }
    // The order-keeping pairing with the greatest summed likeness, among pairs alike enough.
    const qsizetype width = m + 1;
    std::vector<double> total(std::size_t((n + 1) * width), 0.0);
    auto at = [&](qsizetype i, qsizetype j) -> double & {
        return total[std::size_t(i * width + j)];
    };
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            double best = std::max(at(i - 1, j), at(i, j - 1));
            const double l = likeness(i - 1, j - 1);
            if (l >= WordComparison::pairingSimilarity)
                best = std::max(best, at(i - 1, j - 1) + l);
            at(i, j) = best;
        }
    }
    for (qsizetype i = n, j = m; i > 0 && j > 0;) {
        if (at(i, j) == at(i - 1, j)) {
            --i;
        } else if (at(i, j) == at(i, j - 1)) {
            --j;
        } else {
            pairs.emplace_back(i - 1, j - 1);
            --i;
            --j;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

void Alignment::flushRun(RecitationResult &result, std::vector<qsizetype> &left,
                         std::vector<qsizetype> &put, qsizetype lastTextWord)
{
    const Pairs pairs = pair(left, put);
    for (const auto &[i, j] : pairs) {
        const qsizetype checked = left[std::size_t(i)];
        const qsizetype recited = put[std::size_t(j)];
        RecitedWord &word = result.words[m_resultSlot.at(std::size_t(checked))];
        const bool forgiven =
            m_options.strictness == Strictness::Gist &&
            WordComparison::graphemes(gistKey(true, checked)).size() >=
                WordComparison::minimumSlipLength &&
            WordComparison::isOneSlip(gistKey(true, checked), gistKey(false, recited));
        word.outcome = forgiven ? WordOutcome::Right : WordOutcome::Wrong;
        word.recited = recitedForm(recited);
        word.recitedIndex = recited;
    }
    // A put-in word follows the text word before the next pair, or the whole run.
    std::size_t nextPair = 0;
    for (qsizetype j = 0; j < qsizetype(put.size()); ++j) {
        while (nextPair < pairs.size() && pairs[nextPair].second < j)
            ++nextPair;
        if (nextPair < pairs.size() && pairs[nextPair].second == j)
            continue;
        const qsizetype before =
            nextPair < pairs.size() ? pairs[nextPair].first : qsizetype(left.size());
        const qsizetype after =
            before > 0 ? m_checked.at(std::size_t(left[std::size_t(before - 1)])) : lastTextWord;
        result.added.append(AddedWord{recitedForm(put[std::size_t(j)]), after});
    }
    left.clear();
    put.clear();
}

} // namespace

RecitationResult RecitationChecker::check(const TextWords &text, const TextWords &recited,
                                          const CheckOptions &options)
{
    return Alignment(text, recited, options).run();
}
