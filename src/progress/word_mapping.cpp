#include "progress/word_mapping.h"

#include "progress/stored_words.h"

#include <QString>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <vector>

namespace WordMapping {

QList<int> newIndexOfOld(QStringView oldText, QStringView newText)
{
    const StoredWords before(oldText);
    const StoredWords after(newText);
    const std::vector<QString> a(before.words().cbegin(), before.words().cend());
    const std::vector<QString> b(after.words().cbegin(), after.words().cend());
    QList<int> mapping(before.count(), -1);
    dtl::Diff<QString, std::vector<QString>> diff(a, b);
    diff.compose();
    for (const auto &[word, info] : diff.getSes().getSequence()) {
        if (info.type == dtl::SES_COMMON)
            mapping[qsizetype(info.beforeIdx - 1)] = int(info.afterIdx - 1);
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
