#pragma once

#include <QList>
#include <QStringView>
#include <QVarLengthArray>

// Splits a text into what a reader sees as single characters: the extended grapheme clusters
// of Unicode, together with its rule that an Indic conjunct (consonant, virama, consonant)
// is one character. An emoji sequence, a flag, a letter with its accents and an Indic letter
// with its vowel signs each count as one.
//
// ICU's character rules do the work: the boundary finder of Qt 6.4 tears the two halves of an
// emoji apart before a Devanagari or Thai letter and splits a flag that follows another emoji.
class GraphemeClusters final
{
public:
    // Most words are short, so their boundaries live on the stack.
    using Boundaries = QVarLengthArray<qsizetype, 32>;

    GraphemeClusters() = delete;

    // Start offsets of the clusters, with the text's length at the end ({0} for no text).
    static void find(QStringView text, Boundaries &bounds);
    static QList<qsizetype> boundaries(QStringView text);
};
