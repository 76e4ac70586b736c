#pragma once

#include <QList>
#include <QString>

// A worksheet laid out for paper, ready to be painted: pages of lines of pieces, in the
// paper's own units (device pixels), x counted from the start of the text column.

// A run of printed text, or a blank: the line a learner writes a hidden word on. A blank has
// no text at all, so the hidden word is nowhere in the printed page.
struct WorksheetPiece
{
    QString text;
    int x = 0;
    int width = 0; // of the blank; not used for text
    bool blank = false;

    bool operator==(const WorksheetPiece &) const = default;
};

struct WorksheetLine
{
    // The number of the text's own line this printed line starts; 0 on the continuation of a
    // wrapped line and wherever line numbers are off.
    int number = 0;
    QList<WorksheetPiece> pieces;
};

struct WorksheetPage
{
    int number = 1;
    // Beside the title: the amount of a page of "one page per amount", or the answers.
    QString caption;
    QList<WorksheetLine> lines;
};

struct Worksheet
{
    QString title;
    QList<WorksheetPage> pages;
    // False when the text went on past the most pages a worksheet has.
    bool complete = true;
};
