#include "practice/word_transforms.h"

#include "practice/random_source.h"
#include "practice/string_manager.h"

#include <QTextBoundaryFinder>

#include <utility>

namespace {

constexpr QChar hyphenMinus = u'-';
constexpr int scrambleSwaps = 15;

// The word core is the token's one run of word characters.
struct CoreSpan
{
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
    span.start = i;
    while (i < n && !StringManager::isSeparator(token[i]))
        ++i;
    span.end = i;
    return span;
}

QString withCore(const QString &token, CoreSpan span, QStringView newCore)
{
    QString out;
    out.reserve(token.size() - (span.end - span.start) + newCore.size());
    out.append(QStringView(token).first(span.start));
    out.append(newCore);
    out.append(QStringView(token).sliced(span.end));
    return out;
}

} // namespace

QList<qsizetype> WordTransforms::clusterBoundaries(QStringView text)
{
    QList<qsizetype> bounds;
    bounds.reserve(text.size() + 1);
    // Below U+0300 there are no combining marks and no surrogates: each code unit is a
    // character of its own, and the boundary finder's set-up is not worth paying for.
    bool simple = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x300) {
            simple = false;
            break;
        }
    }
    if (simple) {
        for (qsizetype i = 0; i <= text.size(); ++i)
            bounds.append(i);
        return bounds;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    bounds.append(0);
    qsizetype at = 0;
    while ((at = finder.toNextBoundary()) > 0) {
        if (at > bounds.last())
            bounds.append(at);
    }
    if (bounds.last() != text.size())
        bounds.append(text.size());
    return bounds;
}

QString WordTransforms::firstLetter(const QString &token, bool dashes, bool masked, bool dashFirst)
{
    if (!dashes)
        masked = true;
    if (!masked)
        return token;
    const CoreSpan span = findCore(token);
    if (span.isEmpty())
        return token;
    const QStringView core = QStringView(token).sliced(span.start, span.end - span.start);
    const QList<qsizetype> bounds = clusterBoundaries(core);
    const qsizetype characters = bounds.size() - 1;
    QString replacement;
    if (dashes) {
        if (dashFirst)
            replacement.fill(hyphenMinus, characters);
        else
            replacement = core.first(bounds.at(1)) % QString(characters - 1, hyphenMinus);
    } else {
        replacement = core.first(bounds.at(1)).toString();
    }
    return withCore(token, span, replacement);
}

QString WordTransforms::cover(const QString &token, bool masked)
{
    if (!masked)
        return token;
    const CoreSpan span = findCore(token);
    if (span.isEmpty())
        return token;
    const QStringView core = QStringView(token).sliced(span.start, span.end - span.start);
    return withCore(token, span, QString(coverMark % core % coverMark));
}

QString WordTransforms::scramble(const QString &token, bool wholeWord, bool masked,
                                 RandomSource &random)
{
    if (!masked)
        return token;
    const CoreSpan span = findCore(token);
    if (span.isEmpty())
        return token;
    const QStringView core = QStringView(token).sliced(span.start, span.end - span.start);
    if (StringManager::containsDigit(core))
        return token;
    const QList<qsizetype> bounds = clusterBoundaries(core);
    const qsizetype characters = bounds.size() - 1;
    if (!wholeWord && characters < 4)
        return token;

    // Shuffle the clusters by index; the first and last stay out of it inside a word.
    const qsizetype first = wholeWord ? 0 : 1;
    const qsizetype last = wholeWord ? characters : characters - 1;
    QList<qsizetype> order;
    order.reserve(characters);
    for (qsizetype c = 0; c < characters; ++c)
        order.append(c);
    const int length = int(last - first);
    for (int swap = 0; swap < scrambleSwaps; ++swap) {
        const int i = random.below(length);
        const int j = random.below(length);
        std::swap(order[first + i], order[first + j]);
    }
    QString shuffled;
    shuffled.reserve(core.size());
    for (qsizetype c : std::as_const(order))
        shuffled.append(core.sliced(bounds.at(c), bounds.at(c + 1) - bounds.at(c)));
    return withCore(token, span, shuffled);
}

int WordTransforms::beginningsLine(QStringList &tokens, int amount, bool dashFirst)
{
    const qsizetype limit = amount == 30 ? 1000 : amount;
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
        rebuilt.reserve(entry.size());
        for (const QString &token : std::as_const(tokens)) {
            rebuilt.append(token);
            rebuilt.append(tokenEnd);
        }
        result.lineWords.append(rebuilt);
    }
    return result;
}
