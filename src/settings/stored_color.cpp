#include "settings/stored_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace StoredColor {

namespace {

// The system colour numbers of the stored form, matched to the nearest palette role. Numbers
// with no counterpart read as the window background, or as window text for the text-like ones.
QPalette::ColorRole roleOf(int number)
{
    switch (number) {
    case 4:  // menu
    case 15: // button face
        return QPalette::Button;
    case 5: // window background
        return QPalette::Base;
    case 7:  // menu text
    case 9:  // caption text
    case 19: // inactive caption text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 13:
    case 29:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 16:
        return QPalette::Dark;
    case 17:
        return QPalette::PlaceholderText;
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 21:
        return QPalette::Shadow;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:
        return QPalette::Link;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor toColor(qint32 value, const QPalette &palette)
{
    if (isSystem(value))
        return palette.color(QPalette::Active, roleOf(value & 0xFF));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor toColor(qint32 value)
{
    return toColor(value, QGuiApplication::palette());
}

} // namespace StoredColor
