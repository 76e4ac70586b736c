/*
 * Works out how a graded review changes a memory's stability and difficulty, and how many days to
 * wait for the next one. A first review takes both values from the weights and the grade. A later
 * one picks a stability formula by the time passed and the grade, then moves the difficulty; both
 * results are clamped. Nothing is stored here, so the caller keeps the returned state and passes
 * it in again.
 */
#include "progress/memory_model.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double w(int i)
{
    return MemoryModel::defaultWeights[std::size_t(i)];
}

double gradeValue(Grade grade)
{
    return double(static_cast<int>(grade));
}

double clampStability(double stability)
{
    return std::clamp(stability, MemoryModel::minimumStability, MemoryModel::maximumStability);
}

} // namespace

MemoryModel::State MemoryModel::review(const std::optional<State> &before, double elapsedDays,
                                       Grade grade)
{
    // The grade less 1 is the index of the starting stability, so grade values must begin at 1.
    if (!before)
        return {clampStability(w(static_cast<int>(grade) - 1)),
                std::clamp(initialDifficulty(grade), 1.0, 10.0)};

    const State state = *before;
    // A review dated before the last one counts as no time passed and takes the short-term
    // formula.
    const double elapsed = std::max(0.0, elapsedDays);
    double stability = 0;
    if (elapsed < 1) {
        stability = shortTermStability(state.stability, grade);
    } else {
        const double r = retrievability(state, elapsed);
        // The smaller value wins, so forgetting after a day or more never leaves more stability
        // than forgetting within the day.
        stability = grade == Grade::Again ? std::min(forgetStability(state, r),
                                                     shortTermStability(state.stability, grade))
                                          : recallStability(state, r, grade);
    }
    return {clampStability(stability), nextDifficulty(state.difficulty, grade)};
}

double MemoryModel::retrievability(const State &state, double elapsedDays)
{
    if (state.stability <= 0)
        return 0;
    // With no time passed the base is 1 and so is the result.
    return std::pow(1 + factor * std::max(0.0, elapsedDays) / state.stability, decay);
}

int MemoryModel::intervalDays(const State &state)
{
    // This is retrievability() solved for the days at which it falls to the desired retention.
    const double days = state.stability / factor * (std::pow(desiredRetention, 1 / decay) - 1);
    return int(std::clamp(std::round(days), 1.0, maximumStability));
}

double MemoryModel::initialDifficulty(Grade grade)
{
    return w(4) - std::exp(w(5) * (gradeValue(grade) - 1)) + 1;
}

double MemoryModel::nextDifficulty(double difficulty, Grade grade)
{
    // The change shrinks linearly as the difficulty nears 10, then reverts a little to the
    // difficulty of a first easy review.
    const double delta = -w(6) * (gradeValue(grade) - 3);
    // At difficulty 1 the whole change applies, at 5.5 half of it and at 10 none.
    const double damped = difficulty + delta * (10 - difficulty) / 9;
    const double reverted = w(7) * initialDifficulty(Grade::Easy) + (1 - w(7)) * damped;
    return std::clamp(reverted, 1.0, 10.0);
}

double MemoryModel::recallStability(const State &state, double r, Grade grade)
{
    const double hardPenalty = grade == Grade::Hard ? w(15) : 1;
    const double easyBonus = grade == Grade::Easy ? w(16) : 1;
    // At r = 1 the exponential less 1 is 0 and the stability stays as it was. The difficulty is at
    // most 10, so 11 less it stays positive.
    return state.stability *
           (1 + std::exp(w(8)) * (11 - state.difficulty) * std::pow(state.stability, -w(9)) *
                    (std::exp((1 - r) * w(10)) - 1) * hardPenalty * easyBonus);
}

double MemoryModel::forgetStability(const State &state, double r)
{
    return w(11) * std::pow(state.difficulty, -w(12)) * (std::pow(state.stability + 1, w(13)) - 1) *
           std::exp((1 - r) * w(14));
}

double MemoryModel::shortTermStability(double stability, Grade grade)
{
    return stability * std::exp(w(17) * (gradeValue(grade) - 3 + w(18)));
}
