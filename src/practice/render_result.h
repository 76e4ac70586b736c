#pragma once

#include "practice/word_list.h"

#include <QList>
#include <QString>
#include <QStringList>

// One token as the view paints it: its shown form (cover marks, character 3, around a
// covered core) at the x offset that the reveal look-up also uses.
struct ShownToken
{
    QString text;
    int x = 0;     // from the start of the line, margin not included
    int width = 0; // the entry of `line word widths`
};

// One display line as shown: its tokens, and where its first token sits in the word list.
struct ShownLine
{
    QList<ShownToken> tokens;
    qsizetype firstEntry = 0;
    int width = 0; // sum of the token widths
};

// Everything one render produces: the model the view paints, the reveal looks up and the
// font-size change and the HTML export read.
struct RenderResult
{
    WordList wordList;
    QList<bool> mask;

    // One entry per display line. Widths are decimal numbers each followed by a comma; the
    // token lists have each token followed by the character 0.
    QStringList lineWordWidths;
    QStringList lineWords;
    QStringList firstLetterLineWords;
    QStringList scrambledLineWords;
    QStringList beginningsLineWords;

    // The chosen form of each display line without the characters 0, cover marks kept.
    QStringList linesToShow;
    QList<ShownLine> shownLines;

    int dashedCount = 0;
    int amount = 1;
    int amountMinimum = 1;
    int amountMaximum = 10;
    // The render had to move the amount into its range; the track bar must follow (without
    // rendering again: the result already is the one for the clamped amount).
    bool amountChanged = false;
    // The first-letter flag as it was for this render; the look-up keeps punctuation then.
    bool firstLetterFlag = false;

    // "57/12 ": entries of the word list, slash, masked count, blank.
    QString wordCounterCaption;
    // "57/0 ": what the counter shows while the plain text is revealed.
    QString quickRevealCaption;
};
