#pragma once

#include "progress/review_grade.h"

#include <array>
#include <optional>

// The memory state of one text after its reviews, as the free spaced repetition scheduler
// (version 5) models it: stability is the number of days after which recall has fallen to 90 %,
// difficulty runs from 1 to 10. The formulas and the default weights are the published ones;
// reviews are placed on a day scale, a review less than a day after the last one counting as a
// same-day review.
class MemoryModel final
{
public:
    struct State
    {
        double stability = 0;
        double difficulty = 0;
        bool operator==(const State &) const = default;
    };

    static constexpr std::array<double, 19> defaultWeights = {
        0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
        1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
    static constexpr double decay = -0.5;
    // 0.9^(1 / decay) - 1: the retrievability after stability days is 0.9.
    static constexpr double factor = 19.0 / 81.0;
    static constexpr double desiredRetention = 0.9;
    static constexpr double minimumStability = 0.01;
    static constexpr double maximumStability = 36500;

    // The state after a review with the grade, elapsedDays after the previous one; the first
    // review of a text starts from no state.
    static State review(const std::optional<State> &before, double elapsedDays, Grade grade);
    // The chance of recalling the text elapsedDays after its last review.
    static double retrievability(const State &state, double elapsedDays);
    // Whole days to the next review for the desired retention, at least one.
    static int intervalDays(const State &state);

private:
    static double initialDifficulty(Grade grade);
    static double nextDifficulty(double difficulty, Grade grade);
    static double recallStability(const State &state, double retrievability, Grade grade);
    static double forgetStability(const State &state, double retrievability);
    static double shortTermStability(double stability, Grade grade);
};
