/*
 * Rewrites the core of a token, its first run of characters that are not separators: cut to its
 * first letter, dashed, put between cover marks or shuffled. The append functions write the part
 * before the core, the new core and the part after it, or the plain token when there is nothing to
 * change. The versions returning a string build on the same steps. A shape keeps the clusters once
 * found, so that repeated scrambles only draw and copy.
 */
#include "practice/word_transforms.h"

#include "practice/random_source.h"
#include "practice/string_manager.h"
#include "storage/grapheme_clusters.h"

#include <QVarLengthArray>

#include <algorithm>

#include <utility>

namespace {

constexpr QChar hyphenMinus = u'-';
// Each swap takes two draws, so a scrambled token uses 30 draws whatever its length.
constexpr int scrambleSwaps = 15;

// The word core is the token's one run of word characters.
struct CoreSpan
{
    // The end is exclusive. The default span is empty, which is how the callers pass over a token
    // that is not masked.
    qsizetype start = 0;
    qsizetype end = 0;
    bool isEmpty() const { return end <= start; }
};

CoreSpan findCore(QStringView token)
{
    CoreSpan span;
    const qsizetype n = token.size();
    qsizetype i = 0;
    while (i < n && StringManager::isSeparator(token[i]))
        ++i;
    // A token of separators alone reaches its end here, so start and end both become its length
    // and the core is empty.
    span.start = i;
    while (i < n && !StringManager::isSeparator(token[i]))
        ++i;
    span.end = i;
    return span;
}

} // namespace

using Boundaries = GraphemeClusters::Boundaries;

// With dashes "word" becomes w---, with dashFirst as well ----, and without dashes just w.
bool WordTransforms::appendFirstLetter(QString &out, QStringView token, bool dashes, bool masked,
                                       bool dashFirst)
{
    if (!dashes)
        masked = true;
    const CoreSpan span = masked ? findCore(token) : CoreSpan{};
    if (span.isEmpty()) {
        out.append(token);
        return false;
    }
    const QStringView core = token.sliced(span.start, span.end - span.start);
    Boundaries bounds;
    GraphemeClusters::find(core, bounds);
    // The bounds hold the start of each cluster and then the core's length, one more than there
    // are characters, so bounds[1] is where the first character ends.
    const qsizetype characters = bounds.size() - 1;
    const qsizetype firstLength = dashes && dashFirst ? 0 : bounds[1];
    const qsizetype dashCount = dashes ? (dashFirst ? characters : characters - 1) : 0;
    // With dashes and dashFirst the length is 0, so a one-character word passes this check and
    // becomes a single dash.
    if (firstLength == core.size()) {
        // A one-character word shows as it is.
        out.append(token);
        return false;
    }
    out.append(token.first(span.start));
    out.append(core.first(firstLength));
    out.resize(out.size() + dashCount, hyphenMinus);
    out.append(token.sliced(span.end));
    return true;
}

bool WordTransforms::appendCover(QString &out, QStringView token, bool masked)
{
    const CoreSpan span = masked ? findCore(token) : CoreSpan{};
    if (span.isEmpty()) {
        out.append(token);
        return false;
    }
    out.append(token.first(span.start));
    out.append(coverMark);
    out.append(token.sliced(span.start, span.end - span.start));
    out.append(coverMark);
    out.append(token.sliced(span.end));
    return true;
}

namespace {

// Moves the clusters of the core (bounds[c] to bounds[c + 1], `characters` of them) and
// appends the token so scrambled.
void appendShuffled(QString &out, QStringView token, qsizetype coreStart, qsizetype coreEnd,
                    const qsizetype *bounds, qsizetype characters, bool wholeWord,
                    RandomSource &random)
{
    // Shuffle the clusters by index; the first and last stay out of it inside a word.
    const qsizetype first = wholeWord ? 0 : 1;
    // Inside a word of four characters the range is 1 to 3, so only places 1 and 2 can trade.
    // Swaps may undo each other, so the word can come out as it went in.
    const qsizetype last = wholeWord ? characters : characters - 1;
    QVarLengthArray<qsizetype, 32> order(characters);
    for (qsizetype c = 0; c < characters; ++c)
        order[c] = c;
    const int length = int(last - first);
    for (int swap = 0; swap < scrambleSwaps; ++swap) {
        const int i = random.below(length);
        const int j = random.below(length);
        std::swap(order[first + i], order[first + j]);
    }

    // The token keeps its length: the clusters are copied straight into their new places.
    const QStringView core = token.sliced(coreStart, coreEnd - coreStart);
    const qsizetype at = out.size();
    out.resize(at + token.size());
    // The pointer is taken after the resize, which may move the buffer; for the same reason
    // `token` must not be a view of `out`.
    QChar *write = out.data() + at;
    auto copy = [&write](QStringView part) {
        std::copy(part.begin(), part.end(), write);
        write += part.size();
    };
    copy(token.first(coreStart));
    for (qsizetype c : std::as_const(order))
        copy(core.sliced(bounds[c], bounds[c + 1] - bounds[c]));
    copy(token.sliced(coreEnd));
}

// The scramble itself; false, with nothing appended, when the token stays as it is.
bool scrambleInto(QString &out, QStringView token, bool wholeWord, bool masked,
                  RandomSource &random)
{
    const CoreSpan span = masked ? findCore(token) : CoreSpan{};
    const QStringView core = token.sliced(span.start, span.end - span.start);
    if (span.isEmpty() || StringManager::containsDigit(core))
        return false;
    Boundaries bounds;
    GraphemeClusters::find(core, bounds);
    const qsizetype characters = bounds.size() - 1;
    // With three characters only one lies inside, and nothing could move.
    if (!wholeWord && characters < 4)
        return false;
    appendShuffled(out, token, span.start, span.end, bounds.data(), characters, wholeWord, random);
    return true;
}

} // namespace

// The answer tells whether a shuffle ran, not whether the text came out different.
bool WordTransforms::appendScramble(QString &out, QStringView token, bool wholeWord, bool masked,
                                    RandomSource &random)
{
    if (scrambleInto(out, token, wholeWord, masked, random))
        return true;
    out.append(token);
    return false;
}

// The conditions repeat those of scrambleInto() for a masked token. The two must agree, or a token
// scrambled by its shape would use other draws than one scrambled directly.
WordTransforms::ScrambleShape WordTransforms::scrambleShape(QStringView token, bool wholeWord)
{
    ScrambleShape shape;
    const CoreSpan span = findCore(token);
    const QStringView core = token.sliced(span.start, span.end - span.start);
    if (span.isEmpty() || StringManager::containsDigit(core))
        return shape;
    Boundaries bounds;
    GraphemeClusters::find(core, bounds);
    if (!wholeWord && bounds.size() - 1 < 4)
        return shape;
    shape.coreStart = span.start;
    shape.coreEnd = span.end;
    shape.bounds = QList<qsizetype>(bounds.begin(), bounds.end());
    shape.movable = true;
    return shape;
}

// The shape must come from an equal token and the same `wholeWord`: its offsets index this token,
// and a one-character core accepted for whole words would leave a range of -1 to draw from inside
// the word.
QString WordTransforms::scramble(const QString &token, const ScrambleShape &shape, bool wholeWord,
                                 RandomSource &random)
{
    if (!shape.movable)
        return token;
    QString out;
    appendShuffled(out, token, shape.coreStart, shape.coreEnd, shape.bounds.constData(),
                   shape.bounds.size() - 1, wholeWord, random);
    return out;
}

QString WordTransforms::firstLetter(const QString &token, bool dashes, bool masked, bool dashFirst)
{
    QString out;
    return appendFirstLetter(out, token, dashes, masked, dashFirst) ? out : token;
}

QString WordTransforms::cover(const QString &token, bool masked)
{
    QString out;
    return appendCover(out, token, masked) ? out : token;
}

QString WordTransforms::scramble(const QString &token, bool wholeWord, bool masked,
                                 RandomSource &random)
{
    QString out;
    return scrambleInto(out, token, wholeWord, masked, random) ? out : token;
}

// Five tokens at amount 3 dash indexes 4 and 3 and return 2. A token without a core is counted
// too, though it stays as it is. The test for j >= 0 ends the walk when a negative amount gives a
// negative limit.
int WordTransforms::beginningsLine(QStringList &tokens, int amount, bool dashFirst)
{
    const qsizetype limit = beginningsKept(amount);
    int dashed = 0;
    for (qsizetype j = tokens.size() - 1; j >= limit && j >= 0; --j) {
        tokens[j] = firstLetter(tokens.at(j), true, true, dashFirst);
        ++dashed;
    }
    return dashed;
}

WordTransforms::BeginningsResult WordTransforms::beginnings(const QStringList &lineWords,
                                                            int amount, bool dashFirst)
{
    BeginningsResult result;
    result.lineWords.reserve(lineWords.size());
    const QString end(tokenEnd);
    for (const QString &entry : lineWords) {
        QStringList tokens = StringManager::splitAtSet(entry, end);
        result.dashedCount += beginningsLine(tokens, amount, dashFirst);
        QString rebuilt;
        // A dash stands for a cluster of one or more code units, so dashing never lengthens a
        // token.
        rebuilt.reserve(entry.size());
        for (const QString &token : std::as_const(tokens)) {
            rebuilt.append(token);
            rebuilt.append(tokenEnd);
        }
        result.lineWords.append(rebuilt);
    }
    return result;
}
