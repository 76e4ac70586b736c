#include "practice/word_selection.h"

#include "practice/random_source.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

struct SpreadRule
{
    int step; // 0: nothing changes during the walk
    bool startMasked;
};

SpreadRule spreadRule(int amount)
{
    switch (amount) {
    case 1:
        return {10, false};
    case 2:
        return {5, false};
    case 3:
        return {4, false};
    case 4:
        return {3, false};
    case 5:
        return {2, false};
    case 6:
        return {3, true};
    case 7:
        return {4, true};
    case 8:
        return {5, true};
    case 9:
        return {7, true};
    default:
        return {0, amount >= 10};
    }
}

} // namespace

qsizetype WordSelection::randomHiddenCount(qsizetype count, int amount)
{
    // count * amount / 10, a half going to the even neighbour, in integers: in floating point
    // 0.7 is a little less than seven tenths and 31.5 would come out as 31.
    const qsizetype tenths = count * qBound(0, amount, 10);
    qsizetype hidden = tenths / 10;
    const qsizetype rest = tenths % 10;
    if (rest > 5 || (rest == 5 && hidden % 2 == 1))
        ++hidden;
    return std::clamp<qsizetype>(hidden, 0, count);
}

QList<bool> WordSelection::selectHiddenWords(qsizetype count, int amount, bool spreadEvenly,
                                             bool beginnings, RandomSource &random)
{
    if (count <= 0)
        return {};
    QList<bool> mask(count, false);
    if (beginnings)
        return mask;

    if (spreadEvenly) {
        const SpreadRule rule = spreadRule(amount);
        if (rule.startMasked)
            mask.fill(true);
        const qsizetype start = random.below(2);
        if (rule.step > 0) {
            for (qsizetype i = start + rule.step - 1; i < count; i += rule.step)
                mask[i] = !rule.startMasked;
        }
        return mask;
    }

    // A partial Fisher-Yates shuffle: exactly the first M places get distinct, uniformly
    // drawn entries, however long the list.
    const qsizetype hidden = randomHiddenCount(count, amount);
    std::vector<qsizetype> permutation(count);
    std::iota(permutation.begin(), permutation.end(), qsizetype(0));
    for (qsizetype j = 0; j < hidden; ++j) {
        const qsizetype remaining = count - j;
        const qsizetype pick = j + random.below(int(remaining));
        std::swap(permutation[j], permutation[pick]);
        mask[permutation[j]] = true;
    }
    return mask;
}
