#pragma once

#include "practice/text_measure.h"

// Every UTF-16 code unit is the same number of pixels wide: predictable widths for tests and
// benchmarks.
class FixedPitchMeasure final : public TextMeasure
{
public:
    explicit FixedPitchMeasure(int unitWidth = 8)
        : m_unitWidth(unitWidth)
    {}
    int width(const QString &text) const override { return int(text.size()) * m_unitWidth; }

private:
    int m_unitWidth = 8;
};
