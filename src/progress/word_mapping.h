#pragma once

#include <QList>
#include <QStringView>

// How the words of one version of a text reappear in another: what carries per-word history
// across an edit and tells whether a changed text is still the one a history belongs to.
namespace WordMapping {

// For each word of the old text (as stored), its index in the new text; -1 for a word that
// is gone.
QList<int> newIndexOfOld(QStringView oldText, QStringView newText);

// The share of words the two versions have in common, 0 to 1, given the mapping and the
// number of words in the new text.
double similarity(const QList<int> &newIndexOfOld, qsizetype newCount);

} // namespace WordMapping
