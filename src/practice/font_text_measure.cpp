/*
 * Measures a text by asking the font's shared width cache for its advance and rounding that to the
 * nearest pixel.
 */
#include "practice/font_text_measure.h"

#include "practice/width_cache.h"

#include <cmath>

FontTextMeasure::FontTextMeasure(const QFont &font)
    : m_font(font)
    , m_metrics(font)
    , m_cache(WidthCache::forFont(font))
{}

FontTextMeasure::~FontTextMeasure() = default;

int FontTextMeasure::width(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    return int(std::lround(m_cache->advance(text, m_metrics)));
}
