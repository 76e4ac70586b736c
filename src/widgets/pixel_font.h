#pragma once

#include <QFont>
#include <QString>

// The program's layout gives its font sizes in pixels, not points.
inline QFont pixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}
