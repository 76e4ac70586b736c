#include "practice/font_text_measure.h"

#include <cmath>

namespace {
// Enough for the distinct tokens of a very long text; beyond it the cache starts over.
constexpr qsizetype cacheLimit = 200000;
} // namespace

FontTextMeasure::FontTextMeasure(const QFont &font)
    : m_font(font)
    , m_metrics(font)
{}

int FontTextMeasure::width(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    const auto found = m_cache.constFind(text);
    if (found != m_cache.constEnd())
        return found.value();
    const int w = int(std::lround(m_metrics.horizontalAdvance(text)));
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    m_cache.insert(text, w);
    return w;
}
