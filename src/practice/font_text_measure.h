#pragma once

#include "practice/text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>

class WidthCache;

// Widths in a real font, rounded to whole pixels. Tokens repeat a lot in a text, so the
// advances come from the font's width cache, which the quick layout fills and which outlives
// this measure: a new measure for a font met before measures nothing anew.
class FontTextMeasure final : public TextMeasure
{
public:
    explicit FontTextMeasure(const QFont &font);
    ~FontTextMeasure() override;
    int width(const QString &text) const override;
    const QFont &font() const { return m_font; }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    std::shared_ptr<WidthCache> m_cache;
};
