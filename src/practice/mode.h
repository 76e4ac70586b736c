#pragma once

#include "settings/settings.h"

// The eight exercise modes; the value is the mode index the settings store as `currentlabel`.
enum class Mode {
    ShowAll = 1,
    FirstLetter,
    FirstLetterBlanks,
    Blanks,
    CoverText,
    Beginnings,
    ScrambleWords,
    ScrambleInside
};

// Small rules about the mode set that the keyboard and the settings share.
namespace Modes {

// The stored mode index runs from 1 to the count.
inline constexpr int count = Settings::modeCount;

constexpr bool isValidIndex(int index)
{
    return index >= 1 && index <= count;
}
constexpr int indexOf(Mode mode)
{
    return static_cast<int>(mode);
}
// An index out of 1 to 8 (a damaged settings file) falls back to Show all.
constexpr Mode fromIndex(int index)
{
    return isValidIndex(index) ? static_cast<Mode>(index) : Mode::ShowAll;
}
// Up steps by -1 and Down by +1, wrapping from 8 to 1 and from 1 to 8.
constexpr int stepIndex(int index, int delta)
{
    index += delta;
    if (index > count)
        index = 1;
    if (index < 1)
        index = count;
    return index;
}
// F alternates First letter -> First letter & blanks; from any other mode it gives First letter.
constexpr Mode forFKey(Mode active)
{
    return active == Mode::FirstLetter ? Mode::FirstLetterBlanks : Mode::FirstLetter;
}
// The modes whose hidden words Weak words first can choose: those that hide whole words.
constexpr bool takesWeakWordsFirst(Mode mode)
{
    return mode == Mode::FirstLetterBlanks || mode == Mode::Blanks || mode == Mode::CoverText;
}
// S alternates Scramble words -> Scramble inside; from any other mode it gives Scramble words.
constexpr Mode forSKey(Mode active)
{
    return active == Mode::ScrambleWords ? Mode::ScrambleInside : Mode::ScrambleWords;
}

} // namespace Modes
