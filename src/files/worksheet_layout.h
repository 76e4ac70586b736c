#pragma once

#include "files/worksheet.h"
#include "practice/render_result.h"

#include <QList>
#include <QStringList>

class TextMeasure;

// A text wrapped at the width of the paper, as the engine takes it: display line 0 is the blank
// line in front of the text, and each display line knows the line of the text it begins.
struct PaperLines
{
    QStringList displayLines;
    // Per display line: the number (from 1) of the text's own line that it begins; 0 for the
    // blank line in front and for the continuation of a wrapped line.
    QList<int> textLineNumbers;
};

// One run of pages: the engine's render of the paper lines for one amount (or the answers).
struct WorksheetSection
{
    QString caption;
    RenderResult result;
};

// Turns the engine's renders into pages: which piece of each line prints as text and which as
// a blank, the line numbers of the text's own lines, and where the pages break. Each section
// starts on a page of its own; page numbers run through the whole worksheet, which stops at
// maximumPages. Covered words
// become blanks of their word's width; every other mode prints the form it shows (first
// letters, dashes, scrambled letters).
class WorksheetLayout final
{
public:
    WorksheetLayout() = delete;

    // A longer text is no worksheet; the pages stop here.
    static constexpr int maximumPages = 1000;

    static Worksheet layOut(const QString &title, const PaperLines &lines,
                            const QList<WorksheetSection> &sections, const TextMeasure &measure,
                            int linesPerPage, bool lineNumbers);

    // The printed pieces of one shown line.
    static QList<WorksheetPiece> pieces(const RenderResult &result, qsizetype line,
                                        const QString &displayLine, const TextMeasure &measure);
};
