/*
 * Sums up the outcomes in `words`, as one score and as totals per line, with Unchecked words kept
 * out of both.
 */
#include "recite/recitation_result.h"

#include <algorithm>

double RecitationResult::score() const
{
    // Ten words with two unchecked and six right score 6 / 8 = 0.75; added words do not lower it.
    const int checked = int(words.size()) - count(WordOutcome::Unchecked);
    return checked > 0 ? double(count(WordOutcome::Right)) / checked : 0;
}

int RecitationResult::count(WordOutcome outcome) const
{
    return int(std::count_if(words.cbegin(), words.cend(),
                             [outcome](const RecitedWord &w) { return w.outcome == outcome; }));
}

void RecitationResult::scoreLines()
{
    lines.clear();
    for (const RecitedWord &word : std::as_const(words)) {
        if (word.outcome == WordOutcome::Unchecked)
            continue;
        // Only the last entry is compared, so the words must be in text order: a line met again
        // later would get a second entry.
        if (lines.isEmpty() || lines.last().line != word.line)
            lines.append(LineScore{word.line, 0, 0});
        ++lines.last().words;
        if (word.outcome == WordOutcome::Right)
            ++lines.last().right;
    }
}
