#pragma once

#include "files/worksheet_options.h"
#include "storage/file_result.h"

#include <QCoreApplication>
#include <QString>

class QPagedPaintDevice;
class RandomSource;
class WorksheetPaper;
struct Worksheet;

// Puts a worksheet on paper: black on white whatever the colour scheme, the title at the top
// of every page, the page number at its foot, the line numbers in a column of their own, and
// the blanks as lines to write on. The same painting serves the printer of the print preview
// and the PDF file.
class WorksheetPrinter final
{
    Q_DECLARE_TR_FUNCTIONS(WorksheetPrinter)

public:
    WorksheetPrinter() = delete;

    // The paper of the device's printable area.
    static WorksheetPaper paperFor(const QPagedPaintDevice &device, const QString &family,
                                   const QString &text, const WorksheetOptions &options);

    // False when the device took no painting or no further page.
    static bool paint(const Worksheet &sheet, const WorksheetPaper &paper,
                      QPagedPaintDevice &device);

    // Makes the worksheet for the device and paints it; false when the text was too long for
    // all of it to fit in a worksheet.
    static bool print(const QString &title, const QString &text, const WorksheetOptions &options,
                      const QString &family, RandomSource &random, QPagedPaintDevice &device);

    // Writes the worksheet as a PDF on A4 paper through a save file: the file is complete or
    // not there (an old one stays untouched). A text too long for a worksheet is refused.
    static FileResult writePdf(const QString &path, const QString &title, const QString &text,
                               const WorksheetOptions &options, const QString &family,
                               RandomSource &random);
};
