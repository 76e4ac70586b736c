/*
 * Keeps a text's latest recitation scores, dropping the oldest once there are more than
 * recentScoreCount, and finds the best of those left.
 */
#include "progress/progress_records.h"

#include <algorithm>

std::optional<double> TextProgress::bestRecentScore() const
{
    if (recentScores.isEmpty())
        return std::nullopt;
    return *std::max_element(recentScores.cbegin(), recentScores.cend());
}

void TextProgress::addScore(double score)
{
    recentScores.append(score);
    if (recentScores.size() > recentScoreCount)
        recentScores.remove(0, recentScores.size() - recentScoreCount);
}
