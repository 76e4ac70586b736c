#include "progress/word_mapping.h"

#include "recite/recitation_checker.h"
#include "recite/text_words.h"

#include <algorithm>

namespace WordMapping {

QList<int> newIndexOfOld(QStringView oldText, QStringView newText)
{
    // The recitation check aligns two versions of a text as it aligns a recitation: a kept or
    // slightly changed word has its counterpart as the recited word.
    const TextWords before = TextWords::fromText(oldText);
    CheckOptions options;
    options.strictness = Strictness::Exact;
    const RecitationResult aligned =
        RecitationChecker::check(before, TextWords::fromText(newText), options);
    QList<int> mapping(before.size(), -1);
    for (const RecitedWord &word : aligned.words) {
        if (word.outcome == WordOutcome::Right || word.outcome == WordOutcome::Wrong)
            mapping[word.index] = int(word.recitedIndex);
    }
    return mapping;
}

double similarity(const QList<int> &newIndexOfOld, qsizetype newCount)
{
    const qsizetype longer = std::max(newIndexOfOld.size(), newCount);
    if (longer == 0)
        return 1;
    const auto kept = std::count_if(newIndexOfOld.cbegin(), newIndexOfOld.cend(),
                                    [](int index) { return index >= 0; });
    return double(kept) / double(longer);
}

} // namespace WordMapping
