#pragma once

#include "settings/stored_color.h"

#include <QList>
#include <QRect>

#include <optional>

// What the program remembers from one run to the next, as plain values. The main window
// fills it before closing and reads it at start; SettingsStore turns it into settings.dat.
// Every member starts at the value of a first start.
struct Settings
{
    static constexpr int initialWidth = 800;
    static constexpr int initialHeight = 600;
    static constexpr int minimumFontSize = 5;
    static constexpr int maximumFontSize = 20;
    static constexpr int initialFontSize = 10;
    static constexpr int modeCount = 8;
    // No stored window coordinate or size goes beyond this many pixels.
    static constexpr int maximumExtent = 1 << 16;

    // The window's bounds in its normal state; none means centred at the initial size.
    // Keep the loaded value when the window closes maximised or minimised.
    std::optional<QRect> geometry;
    int fontSize = initialFontSize;
    bool maximized = false;
    int item = 0; // 0-based position in the collection list
    bool bold = false;
    bool italic = false;
    bool lineNumbers = true;
    bool showLine = false;
    bool showOnClick = false;
    // Colours as stored: 0x00BBGGRR for a fixed colour, 0xFF0000nn for system colour nn.
    qint32 fontColor = 0;
    qint32 backgroundColor = StoredColor::windowBackground;
    int backgroundImageIndex = 1; // -1 none, 0 or 1 a picture
    int currentLabel = 1;         // mode index 1 to 8
    bool uniform = false;
    int trackPosition = 1;
    int trackMax = 10;
    bool toolbar = true;
    bool hints = true;

    // item when the list has an entry there, else 0.
    int itemWithin(qsizetype listCount) const;

    // The bounds moved and, where needed, shrunk so that the whole window lies on the screen
    // (of the available rectangles) it mostly covers; none when it covers no screen, and the
    // window then starts centred instead.
    static std::optional<QRect> placedOnScreen(const QRect &window, const QList<QRect> &screens);

    friend bool operator==(const Settings &, const Settings &) = default;
};
