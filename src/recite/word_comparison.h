#pragma once

#include "recite/recite_terms.h"

#include <QString>
#include <QStringList>
#include <QStringView>

struct TextWord;

// How a recited word is compared with a word of the text: the forms that must be equal at
// each strictness, and the measures that tell a slip from a different word.
class WordComparison final
{
public:
    WordComparison() = delete;

    // The form two words share when they count as the same word: for Gist the case-folded
    // core without punctuation and apostrophes, for Exact the written form.
    static QString key(const TextWord &word, Strictness strictness);
    static QString gistKey(QStringView core);

    // The user-perceived characters of a word: a letter with its combining marks, or one
    // emoji, is one.
    static QStringList graphemes(QStringView text);
    static QString firstGrapheme(QStringView text);
    // True when one grapheme was left out, added, changed or swapped with its neighbour.
    static bool isOneSlip(QStringView textKey, QStringView recitedKey);
    // The word the slip rule forgives at the least, in graphemes.
    static constexpr qsizetype minimumSlipLength = 5;

    // From 0 (nothing in common) to 1 (equal), by edit distance over the longer length.
    static double similarity(QStringView a, QStringView b);
    // Two words this similar are taken as one word recited wrongly, not as one left out and
    // another put in.
    static constexpr double pairingSimilarity = 0.5;
};
