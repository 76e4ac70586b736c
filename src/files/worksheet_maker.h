#pragma once

#include "files/worksheet.h"
#include "files/worksheet_layout.h"
#include "files/worksheet_options.h"

#include <QCoreApplication>
#include <QList>

class QFont;
class RandomSource;
class TextMeasure;
class WorksheetPaper;

// Makes a worksheet of a text the way the practice view renders it: the text is wrapped at the
// paper's width, the engine renders it in the chosen mode (once per amount of "one page per
// amount", each time with new hidden words, and once more in Show all for the answers), and
// the layout turns the renders into pages.
class WorksheetMaker final
{
    Q_DECLARE_TR_FUNCTIONS(WorksheetMaker)

public:
    WorksheetMaker() = delete;

    // CR LF and LF end a text line; a final empty line is none, as in the view.
    static PaperLines wrap(const QString &text, const QFont &font, qreal width);

    // The engine's renders, one per section of the worksheet.
    static QList<WorksheetSection> render(const PaperLines &lines, const WorksheetOptions &options,
                                          const TextMeasure &measure, RandomSource &random);

    static Worksheet make(const QString &title, const QString &text,
                          const WorksheetOptions &options, const WorksheetPaper &paper,
                          RandomSource &random);

    // How many lines the text has, for the width of the line-number column.
    static int textLineCount(const QString &text);
};
