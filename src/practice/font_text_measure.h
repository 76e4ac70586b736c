#pragma once

#include "practice/text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

// Widths in a real font, rounded to whole pixels. Tokens repeat a lot in a text, so the
// widths are remembered; make a new measure when the font changes.
class FontTextMeasure final : public TextMeasure
{
public:
    explicit FontTextMeasure(const QFont &font);
    int width(const QString &text) const override;
    const QFont &font() const { return m_font; }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    mutable QHash<QString, int> m_cache;
};
