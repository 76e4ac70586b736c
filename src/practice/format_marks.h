#pragma once

#include <QColor>

#include <array>

// The marks a render leaves in the text it shows, which are never drawn nor exported, and the
// look of a covered word, the same on screen and in the export.
namespace FormatMarks {

// Follows every token of a line's words.
inline constexpr char16_t tokenEnd = 0;
// Opens and closes a covered word.
inline constexpr char16_t coverMark = 3;
// The format switches, the cover mark among them.
inline constexpr std::array<char16_t, 4> switches{1, 2, coverMark, 21};

constexpr bool isSwitch(char16_t c)
{
    for (char16_t s : switches) {
        if (c == s)
            return true;
    }
    return false;
}

// A covered word: an unreadable grey block of the word's width; an ASCII digit in it shows in
// blue on the grey.
inline constexpr QColor coverText{139, 139, 139};
inline constexpr QColor coverBackground{128, 128, 128};
inline constexpr QColor coverDigit{0, 128, 255};

} // namespace FormatMarks
