#pragma once

#include <optional>

// How well a text was recalled at one review, on the scale of the memory model: 1 forgot, 2 hard,
// 3 good, 4 easy. A recitation's score decides it; after free practice the learner gives it.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

namespace Grades {

// The share of words recited right, 0 to 1: below 0.6 Again, below 0.9 Hard, below 1 Good, and
// a recitation without a single fault Easy.
Grade fromScore(double score);

// 1 to 4; nothing for any other number (a key that is not a grade, a damaged record).
std::optional<Grade> fromNumber(int number);

} // namespace Grades
