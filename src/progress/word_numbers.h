#pragma once

#include <QList>
#include <QStringList>

class TextWords;

// Per-word history names a word by its index among the words of the text as stored
// (TextWords), which no window width or font can move; the practice view works on word-list
// positions of its wrapped lines. These functions translate.
namespace WordNumbers {

// The stored word each entry of a word list built from the display lines stands for; -1 for
// a line-break marker and for a token that is no recited word (a dash, an ornament). A word
// the wrapping cut in two gives both pieces its index.
QList<int> ofWordList(const TextWords &words, const QStringList &displayLines);

// The indices of the words on one line of the text as stored; empty for a line out of range.
QList<int> onLine(const TextWords &words, int line);

} // namespace WordNumbers
