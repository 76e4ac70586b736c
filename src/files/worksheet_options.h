#pragma once

#include "practice/mode.h"

#include <array>

// What a worksheet shows: the exercise mode and its amount as on screen, and the choices of
// the print preview and the command line.
struct WorksheetOptions
{
    // The amounts of "one page per amount", each with hidden words of its own.
    static constexpr std::array<int, 5> pageAmounts = {2, 4, 6, 8, 10};

    Mode mode = Mode::CoverText;
    int amount = 5;
    bool spreadEvenly = false;
    bool pagePerAmount = false;
    // The full text after the exercise pages.
    bool answerPage = false;
    bool lineNumbers = false;
};
