#include "storage/grapheme_clusters.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <memory>

namespace {

struct BreakIteratorCloser
{
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// One iterator per thread: opening one costs far more than splitting a word, and the word
// list is built on several threads.
UBreakIterator *characterIterator()
{
    thread_local BreakIterator iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        BreakIterator opened(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(opened) : BreakIterator();
    }();
    return iterator.get();
}

// The scripts whose conjuncts are single characters, with their viramas (the linkers).
bool isConjunctScript(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(c, &status)) {
    case USCRIPT_DEVANAGARI:
    case USCRIPT_BENGALI:
    case USCRIPT_GUJARATI:
    case USCRIPT_ORIYA:
    case USCRIPT_TELUGU:
    case USCRIPT_MALAYALAM:
        return true;
    default:
        return false;
    }
}

bool isLinker(UChar32 c)
{
    return c == 0x094D || c == 0x09CD || c == 0x0ACD || c == 0x0B4D || c == 0x0C4D || c == 0x0D4D;
}

bool isConjunctConsonant(UChar32 c)
{
    return isConjunctScript(c) &&
           u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_CONSONANT;
}

bool isConjunctExtend(UChar32 c)
{
    const int kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return !isLinker(c) && (kind == U_GCB_EXTEND || kind == U_GCB_ZWJ);
}

UChar32 codePointAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

UChar32 codePointBefore(QStringView text, qsizetype &i)
{
    --i;
    if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
        --i;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    return text[i].unicode();
}

// Consonant, then extending marks and at least one linker, then this consonant: no break.
bool joinsConjunct(QStringView text, qsizetype at)
{
    if (!isConjunctConsonant(codePointAt(text, at)))
        return false;
    bool linked = false;
    qsizetype i = at;
    while (i > 0) {
        const UChar32 c = codePointBefore(text, i);
        if (isLinker(c))
            linked = true;
        else if (!isConjunctExtend(c))
            return linked && isConjunctConsonant(c);
    }
    return false;
}

} // namespace

void GraphemeClusters::find(QStringView text, Boundaries &bounds)
{
    bounds.clear();
    // Below U+0300 there are no combining marks and no surrogates: each code unit is a
    // character of its own, and the iterator is not worth setting up.
    bool simple = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x300) {
            simple = false;
            break;
        }
    }
    UBreakIterator *iterator = simple ? nullptr : characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    if (iterator)
        ubrk_setText(iterator, reinterpret_cast<const UChar *>(text.utf16()),
                     int32_t(qMin<qsizetype>(text.size(), INT32_MAX)), &status);
    if (!iterator || U_FAILURE(status)) {
        bounds.resize(text.size() + 1);
        for (qsizetype i = 0; i <= text.size(); ++i)
            bounds[i] = i;
        return;
    }
    bounds.append(0);
    for (int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
        if (at < text.size() && joinsConjunct(text, at))
            continue;
        bounds.append(at);
    }
    if (bounds.last() != text.size())
        bounds.append(text.size());
}

QList<qsizetype> GraphemeClusters::boundaries(QStringView text)
{
    Boundaries bounds;
    find(text, bounds);
    return QList<qsizetype>(bounds.begin(), bounds.end());
}
