#pragma once

#include <QColor>
#include <QtGlobal>

class QPalette;

// Colours as the settings keep them: 0x00BBGGRR for a fixed colour, 0xFF0000nn for system
// colour number nn. System colours stay symbolic in storage and are looked up in the platform
// palette only when something is drawn or exported, so a theme change is followed.
namespace StoredColor {

inline constexpr qint32 windowBackground = qint32(0xFF000005);
inline constexpr qint32 windowText = qint32(0xFF000008);

constexpr qint32 fromRgb(int red, int green, int blue)
{
    return qint32((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

constexpr bool isSystem(qint32 value)
{
    return value < 0;
}

// The colour to draw with; system colours come from the given palette.
QColor toColor(qint32 value, const QPalette &palette);
// The same with the application's palette.
QColor toColor(qint32 value);

} // namespace StoredColor
