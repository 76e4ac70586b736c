/*
 * Turns an effect amount into a mask with one flag per entry, true for a hidden one. The even
 * spread walks the list at a fixed step, while the random choice works out how many entries to
 * hide and takes that many from the front of a partial shuffle. The choice by weight uses the same
 * count and shuffle, but sorts by weight before taking the front.
 */
#include "practice/word_selection.h"

#include "practice/random_source.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

struct SpreadRule
{
    // Every step-th entry gets the opposite of startMasked: {4, false} hides one entry in four,
    // {4, true} shows one in four and hides the rest.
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

// The entries in an order whose first `hidden` places are a uniform random choice: a partial
// Fisher-Yates shuffle, exactly `hidden` draws however long the list.
std::vector<qsizetype> randomOrder(qsizetype count, qsizetype hidden, RandomSource &random)
{
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype(0));
    for (qsizetype j = 0; j < hidden; ++j) {
        const qsizetype remaining = count - j;
        // Swapping the pick into place j keeps it out of later draws, so no entry is chosen twice.
        const qsizetype pick = j + random.below(int(remaining));
        std::swap(order[std::size_t(j)], order[std::size_t(pick)]);
    }
    return order;
}

} // namespace

qsizetype WordSelection::randomHiddenCount(qsizetype count, int amount)
{
    // count * amount / 10, a half going to the even neighbour, in integers: in floating point
    // 0.7 is a little less than seven tenths and 31.5 would come out as 31.
    const qsizetype tenths = count * qBound(0, amount, 10);
    // 45 entries at amount 7 give 315 tenths: 31 with a rest of 5, and as 31 is odd it becomes 32.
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
        // The start is drawn for every amount, even where step 0 leaves it unused. At step 3 the
        // walk begins at index 2 or 3.
        const qsizetype start = random.below(2);
        if (rule.step > 0) {
            for (qsizetype i = start + rule.step - 1; i < count; i += rule.step)
                mask[i] = !rule.startMasked;
        }
        return mask;
    }

    const qsizetype hidden = randomHiddenCount(count, amount);
    const std::vector<qsizetype> order = randomOrder(count, hidden, random);
    for (qsizetype j = 0; j < hidden; ++j)
        mask[order[std::size_t(j)]] = true;
    return mask;
}

QList<bool> WordSelection::selectWeakWordsFirst(qsizetype count, int amount,
                                                const QList<double> &weights, RandomSource &random)
{
    if (count <= 0)
        return {};
    const qsizetype hidden = randomHiddenCount(count, amount);
    std::vector<qsizetype> order = randomOrder(count, hidden, random);
    const auto weight = [&weights](qsizetype k) { return k < weights.size() ? weights[k] : 0.0; };
    // The whole order is sorted, so a heavy entry can move ahead of those the draws put in front.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return weight(a) > weight(b); });
    QList<bool> mask(count, false);
    for (qsizetype j = 0; j < hidden; ++j)
        mask[order[std::size_t(j)]] = true;
    return mask;
}
