/*
 * Keeps the colour schemes in one constant table that all() hands out by reference and of()
 * searches by id; the names in it stay untranslated until caption() is called.
 */
#include "settings/color_scheme.h"

#include "settings/background_picture.h"
#include "settings/stored_color.h"

#include <QCoreApplication>

using StoredColor::fromRgb;

QString ColorScheme::caption() const
{
    // Looked up at each call, so it follows a change of the installed translator.
    return QCoreApplication::translate("ColorScheme", name);
}

const std::array<ColorScheme, 6> &ColorScheme::all()
{
    // The macro only marks a name for translation; its context must match the one in caption().
    static const std::array<ColorScheme, 6> schemes{{
        {Id::White, QT_TRANSLATE_NOOP("ColorScheme", "White"), StoredColor::windowText,
         fromRgb(255, 255, 255), BackgroundPicture::none},
        {Id::Sepia, QT_TRANSLATE_NOOP("ColorScheme", "Sepia"), fromRgb(45, 45, 45),
         fromRgb(180, 150, 114), BackgroundPicture::none},
        {Id::Gray, QT_TRANSLATE_NOOP("ColorScheme", "Gray"), fromRgb(229, 229, 229),
         fromRgb(70, 70, 70), BackgroundPicture::none},
        {Id::Text1, QT_TRANSLATE_NOOP("ColorScheme", "Text1"), StoredColor::windowText,
         fromRgb(192, 192, 192), 1},
        {Id::Text2, QT_TRANSLATE_NOOP("ColorScheme", "Text2"), fromRgb(242, 242, 242),
         fromRgb(61, 69, 87), 0},
        {Id::Black, QT_TRANSLATE_NOOP("ColorScheme", "Black"), fromRgb(255, 255, 255),
         fromRgb(0, 0, 0), BackgroundPicture::none},
    }};
    return schemes;
}

const ColorScheme &ColorScheme::of(Id id)
{
    for (const ColorScheme &scheme : all()) {
        if (scheme.id == id)
            return scheme;
    }
    // An id not in the table gives White, the first entry.
    return all().front();
}
