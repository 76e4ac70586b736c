/*
 * Turns words into keys that can be compared for equality, and measures how far two keys lie
 * apart. key() picks the form by strictness; isOneSlip() and similarity() both run editDistance(),
 * the first over lists of graphemes, the second over UTF-16 units, so their distances are not the
 * same measure.
 */
#include "recite/word_comparison.h"

#include "recite/text_words.h"
#include "storage/grapheme_clusters.h"

#include <algorithm>
#include <vector>

namespace {

// Longer words are compared only for equality: an edit distance over them would cost
// without telling anything.
constexpr qsizetype maximumMeasuredLength = 128;
constexpr qsizetype maximumGraphemeLength = 64;

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'`' || c == U'\u00B4' || c == U'\u2018' || c == U'\u2019' ||
           c == U'\u02BC' || c == U'\u2032';
}

bool isDroppedForGist(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        // The backtick, the acute accent and U+02BC are in none of the categories above and are
        // caught only here.
        return isApostrophe(c);
    }
}

QString withoutControls(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.category() != QChar::Other_Control)
            out.append(c);
    }
    return out;
}

// Edit distance with adjacent swaps (optimal string alignment), over any sequence.
template<class Sequence> qsizetype editDistance(const Sequence &a, const Sequence &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Three rows replace the full table: previous2 and previous are the rows for i - 2 and i - 1.
    // A swap of neighbours looks back two rows, so "ab" against "ba" costs 1 and not 2.
    std::vector<qsizetype> previous2(m + 1), previous(m + 1), current(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= m; ++j) {
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            qsizetype best =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, previous2[j - 2] + 1);
            current[j] = best;
        }
        // Rotates the rows: the one just filled becomes previous, the oldest is free to be
        // overwritten. With an empty a the loop never runs and previous[m] is still m, one
        // insertion for each element.
        std::swap(previous2, previous);
        std::swap(previous, current);
    }
    return previous[m];
}

} // namespace

QString WordComparison::key(const TextWord &word, Strictness strictness)
{
    // NFC makes a composed letter equal to the same letter written with a combining mark.
    if (strictness == Strictness::Exact)
        return withoutControls(word.written).normalized(QString::NormalizationForm_C);
    return gistKey(word.core);
}

QString WordComparison::gistKey(QStringView core)
{
    const QString folded = core.toString().normalized(QString::NormalizationForm_C).toCaseFolded();
    QString out;
    out.reserve(folded.size());
    for (qsizetype i = 0; i < folded.size(); ++i) {
        // A surrogate half has no useful category of its own, so a pair is judged, kept or dropped
        // as one character.
        const bool pair =
            folded[i].isHighSurrogate() && i + 1 < folded.size() && folded[i + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(folded[i], folded[i + 1]) : folded[i].unicode();
        if (!isDroppedForGist(c))
            out.append(QStringView(folded).sliced(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
    return out;
}

QStringList WordComparison::graphemes(QStringView text)
{
    GraphemeClusters::Boundaries bounds;
    GraphemeClusters::find(text, bounds);
    QStringList out;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i)
        out.append(text.sliced(bounds[i], bounds[i + 1] - bounds[i]).toString());
    return out;
}

QString WordComparison::firstGrapheme(QStringView text)
{
    // No letter with its marks runs longer; the rest of a long word need not be looked at.
    const QStringView head = text.first(std::min<qsizetype>(text.size(), maximumGraphemeLength));
    GraphemeClusters::Boundaries bounds;
    GraphemeClusters::find(head, bounds);
    return bounds.size() > 1 ? head.first(bounds[1]).toString() : QString();
}

bool WordComparison::isOneSlip(QStringView textKey, QStringView recitedKey)
{
    // Equal keys count as a slip too, but past the measured length the answer is false even for
    // them; minimumSlipLength is not applied here.
    if (std::max(textKey.size(), recitedKey.size()) > maximumMeasuredLength)
        return false;
    return editDistance(graphemes(textKey), graphemes(recitedKey)) <= 1;
}

double WordComparison::similarity(QStringView a, QStringView b)
{
    const qsizetype longer = std::max(a.size(), b.size());
    if (longer == 0)
        return 1;
    if (longer > maximumMeasuredLength)
        return a == b ? 1 : 0;
    // "word" against "ward" has one edit over four units: 1 - 1/4 = 0.75.
    return 1.0 - double(editDistance(a, b)) / double(longer);
}
