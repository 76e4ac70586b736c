#pragma once

#include <QList>
#include <QString>

class TextMeasure;
class TextWords;
struct RecitationResult;

// One run of a result row as it is painted.
struct ResultPiece
{
    enum class Kind {
        // Separators, and word cores that are not recited (dashes, emoji).
        Plain,
        // A word outside the recited part.
        Outside,
        Right,
        Wrong,
        // What was recited for the wrong word just before it, in small type.
        Recited,
        Missing,
        Unchecked,
        // A recited word that stands for no word of the text.
        Added,
    };
    QString text;
    Kind kind = Kind::Plain;
    int x = 0;
    int width = 0;
};

// One row of the result as shown: a whole text line or a wrapped part of one.
struct ResultRow
{
    QList<ResultPiece> pieces;
    // The text's own line, from 0; -1 for the blank row above the text.
    int textLine = -1;
    bool startsLine = false;
};

// Lays a checked recitation out for the result view: the text as stored, each word marked
// with its outcome, what was recited wrongly beside the word and the added words where they
// were recited, wrapped at a width. Widths come from measures, so tests can use a fixed pitch.
class ResultLayout
{
public:
    ResultLayout() = delete;

    // `small` measures the recited forms beside wrong words.
    static QList<ResultRow> rows(const QString &text, const TextWords &words,
                                 const RecitationResult &result, const TextMeasure &normal,
                                 const TextMeasure &small, int width);
};
