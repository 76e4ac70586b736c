#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// One of the six colour schemes of the display options: the practice view's text colour, its
// background colour (covered by the tiled picture where there is one) and the background
// picture number, colours in the stored form of StoredColor.
struct ColorScheme
{
    enum class Id { White, Sepia, Gray, Text1, Text2, Black };

    Id id = Id::White;
    const char *name = ""; // the swatch caption, untranslated
    qint32 textColor = 0;
    qint32 backgroundColor = 0;
    int pictureIndex = -1;

    QString caption() const;

    // The schemes in the order of their swatches, left to right.
    static const std::array<ColorScheme, 6> &all();
    static const ColorScheme &of(Id id);
};
