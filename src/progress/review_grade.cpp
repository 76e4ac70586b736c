/*
 * Turns a score or a plain number into a grade; a score on a bound gets the better grade, so 0.9
 * is Good.
 */
#include "progress/review_grade.h"

namespace Grades {

Grade fromScore(double score)
{
    if (!(score >= 0.6)) // NaN counts as forgotten
        return Grade::Again;
    if (score < 0.9)
        return Grade::Hard;
    if (score < 1.0)
        return Grade::Good;
    return Grade::Easy;
}

std::optional<Grade> fromNumber(int number)
{
    if (number < 1 || number > 4)
        return std::nullopt;
    return static_cast<Grade>(number);
}

} // namespace Grades
