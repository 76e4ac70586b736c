#pragma once

#include "recite/recite_terms.h"

#include <QList>
#include <QString>

#include <chrono>

// The outcome of one word of the text in a recitation.
struct RecitedWord
{
    // The word's index among the text's words (TextWords), whatever part was recited.
    qsizetype index = 0;
    // The text's own line, from 0.
    int line = 0;
    WordOutcome outcome = WordOutcome::Missing;
    // What was recited in its place (also for a right word with a forgiven slip); empty when
    // missing.
    QString recited;
    // The index of that recited word among the recited words; -1 when missing.
    qsizetype recitedIndex = -1;
};

// A recited word that stands for no word of the text.
struct AddedWord
{
    QString recited;
    // The index of the text word it follows; -1 before the first word of the recited part.
    qsizetype after = -1;
};

// How one line of the recited part went; lines without words to check have none.
struct LineScore
{
    int line = 0;
    int words = 0;
    int right = 0;
    double score() const { return words > 0 ? double(right) / words : 0; }
    // Not one word of the line recalled right.
    bool missed() const { return right == 0; }
};

// One recitation checked against its text, as a plain value: what the result view shows and
// what the history stores.
struct RecitationResult
{
    Strictness strictness = Strictness::Gist;
    ReciteStyle style = ReciteStyle::FreeTyping;
    // The recited part, as the text's own lines (from 0, both included).
    int firstLine = 0;
    int lastLine = 0;
    std::chrono::milliseconds timeTaken{0};

    // The words of the recited part in the text's order.
    QList<RecitedWord> words;
    // In the order they were recited.
    QList<AddedWord> added;
    // The lines of the part that hold words to check, in order.
    QList<LineScore> lines;

    // The share of the checked words recalled right, from 0 to 1; 0 when none was checked.
    double score() const;
    int count(WordOutcome outcome) const;
    // The words' outcomes summed up per line; the checker calls it once the outcomes are set.
    void scoreLines();
};
