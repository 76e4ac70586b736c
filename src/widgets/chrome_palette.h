#pragma once

#include <QColor>
#include <QString>

// Every colour the program's chrome paints with: the dark panels, their strips and buttons,
// the light scroll bar and the dialogs. Palettes, style sheets and paint fills all take their
// colours from here, so a grey changes in one place.
namespace ChromePalette {

// The dark panels (collection browser, editor, help, recite) and the controls on them.
inline constexpr QColor panel{70, 70, 70};
// The button strips along the top or foot of a dark panel.
inline constexpr QColor strip{55, 55, 55};
// The darkest face: the options panel, the speech section, the foot of the bottom bar.
inline constexpr QColor face{41, 41, 41};
// The ground of the title strip and the progress panel.
inline constexpr QColor ground{40, 40, 40};
// The strips laid over the foot of the practice view, a little translucent.
inline constexpr QColor overlayStrip{40, 40, 40, 235};
// Frames, quiet captions, line numbers and the top of the dialogs' gradient.
inline constexpr QColor grey{128, 128, 128};
// Text on the dark panels and the light scroll bar's groove.
inline constexpr QColor silver{192, 192, 192};
// A selected row in the collection browser.
inline constexpr QColor selection{0, 120, 215};
// Behind a caption of the bottom bar while it is marked or under the pointer.
inline constexpr QColor captionHighlight{206, 103, 0};
// Behind a switched-on option (display and recite options) or one under the pointer.
inline constexpr QColor switchHighlight{255, 128, 0};
// The hint bubble.
inline constexpr QColor hint{0, 64, 128};
// The captions of the About dialog.
inline constexpr QColor aboutText{255, 255, 221};

// A colour as a style sheet takes it.
inline QString css(const QColor &color)
{
    return color.name();
}

} // namespace ChromePalette
