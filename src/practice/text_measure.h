#pragma once

#include <QString>

// The pixel width of a text in the practice view's font. The engine measures tokens through
// it so that tests can use a fixed pitch and the view the real font.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual int width(const QString &text) const = 0;
};
