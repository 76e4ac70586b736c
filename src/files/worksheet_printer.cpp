/*
 * Draws finished worksheet pages with QPainter on a paged device, or writes them to a PDF file.
 * Both print() and writePdf() first derive a WorksheetPaper from the device's size and resolution,
 * have WorksheetMaker lay the text out for it, and hand that same paper to paint(), which calls
 * paintPage() for each page. Layout and painting have to share one paper, since painting adds its
 * offsets to the positions in the sheet. For a text that is too long, print() still paints the
 * pages made, while writePdf() gives up before drawing.
 */
#include "files/worksheet_printer.h"

#include "files/worksheet.h"
#include "files/worksheet_layout.h"
#include "files/worksheet_maker.h"
#include "files/worksheet_paper.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

constexpr qreal pdfDotsPerInch = 1200;

void paintPage(QPainter &painter, const QString &title, const WorksheetPage &page,
               const WorksheetPaper &paper)
{
    const int width = paper.pageSize().width();
    painter.setPen(Qt::black);

    painter.setFont(paper.captionFont());
    const QFontMetricsF captionMetrics(paper.captionFont());
    const qreal captionWidth =
        page.caption.isEmpty() ? 0 : captionMetrics.horizontalAdvance(page.caption);
    if (captionWidth > 0)
        painter.drawText(QPointF(width - captionWidth, paper.titleBaseline()), page.caption);

    // A long title gives way to the caption and ends in an ellipsis.
    painter.setFont(paper.titleFont());
    const QFontMetricsF titleMetrics(paper.titleFont());
    // The title gets what the caption leaves, less a gap of two average characters: width 1000,
    // caption 200 and average 10 give 780. Without a caption it has the whole width.
    const qreal room =
        width - (captionWidth > 0 ? captionWidth + titleMetrics.averageCharWidth() * 2 : 0);
    painter.drawText(QPointF(0, paper.titleBaseline()),
                     titleMetrics.elidedText(title, Qt::ElideRight, room));

    painter.setFont(paper.textFont());
    const QFontMetricsF textMetrics(paper.textFont());
    QPen rule(Qt::black, paper.ruleWidth());
    // Qt's default square cap would lengthen each rule by half the pen width at both ends, past
    // the piece's own width.
    rule.setCapStyle(Qt::FlatCap);
    int baseline = paper.firstBaseline();
    for (const WorksheetLine &line : page.lines) {
        // A line without a positive number shows none. Numbers are right-aligned: in a column 60
        // wide, one 40 wide starts at 20.
        if (line.number > 0) {
            const QString number = QString::number(line.number);
            painter.drawText(
                QPointF(paper.numberColumnWidth() - textMetrics.horizontalAdvance(number),
                        baseline),
                number);
        }
        for (const WorksheetPiece &piece : line.pieces) {
            const qreal x = paper.textLeft() + piece.x;
            if (piece.blank) {
                painter.setPen(rule);
                const qreal y = baseline + paper.ruleDrop();
                painter.drawLine(QPointF(x, y), QPointF(x + piece.width, y));
                painter.setPen(Qt::black);
            } else {
                painter.drawText(QPointF(x, baseline), piece.text);
            }
        }
        // Moves on even after a line without pieces, so an empty line keeps its row.
        baseline += paper.lineHeight();
    }

    painter.setFont(paper.footFont());
    const QString number = QString::number(page.number);
    const qreal numberWidth = QFontMetricsF(paper.footFont()).horizontalAdvance(number);
    painter.drawText(QPointF((width - numberWidth) / 2, paper.footBaseline()), number);
}

} // namespace

WorksheetPaper WorksheetPrinter::paperFor(const QPagedPaintDevice &device, const QString &family,
                                          const QString &text, const WorksheetOptions &options)
{
    return WorksheetPaper(family, QSize(device.width(), device.height()), device.logicalDpiY(),
                          WorksheetMaker::textLineCount(text), options.lineNumbers);
}

bool WorksheetPrinter::paint(const Worksheet &sheet, const WorksheetPaper &paper,
                             QPagedPaintDevice &device)
{
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    bool first = true;
    for (const WorksheetPage &page : sheet.pages) {
        // The device already stands on its first page, so a new one is asked for only between
        // pages: three pages take two calls.
        if (!first && !device.newPage())
            return false;
        first = false;
        // White paper, also on a device that starts out with another colour.
        painter.fillRect(QRect(QPoint(0, 0), paper.pageSize()), Qt::white);
        paintPage(painter, sheet.title, page, paper);
    }
    // Ended here rather than by the destructor, so that a failure to finish reaches the caller.
    return painter.end();
}

bool WorksheetPrinter::print(const QString &title, const QString &text,
                             const WorksheetOptions &options, const QString &family,
                             RandomSource &random, QPagedPaintDevice &device)
{
    const WorksheetPaper paper = paperFor(device, family, text, options);
    const Worksheet sheet = WorksheetMaker::make(title, text, options, paper, random);
    paint(sheet, paper, device);
    return sheet.complete;
}

FileResult WorksheetPrinter::writePdf(const QString &path, const QString &title,
                                      const QString &text, const WorksheetOptions &options,
                                      const QString &family, RandomSource &random)
{
    const QFileInfo info(path);
    auto failure = [&](const QString &reason) {
        return FileResult::failure(
            FileResult::Error::WriteFailed,
            tr("The worksheet could not be saved as %1 (%2).")
                .arg(QDir::toNativeSeparators(info.absoluteFilePath()), reason));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    {
        // The block destroys the writer before the file is checked and committed below, so the
        // writer is finished with the file by then.
        QPdfWriter writer(&file);
        // Resolution and page layout are set before paperFor(), which reads the writer's size and
        // dots per inch.
        writer.setResolution(int(pdfDotsPerInch));
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(WorksheetPaper::marginMillimetres, WorksheetPaper::marginMillimetres,
                      WorksheetPaper::marginMillimetres, WorksheetPaper::marginMillimetres),
            QPageLayout::Millimeter));
        const WorksheetPaper paper = paperFor(writer, family, text, options);
        const Worksheet sheet = WorksheetMaker::make(title, text, options, paper, random);
        if (!sheet.complete) {
            file.cancelWriting();
            return failure(
                tr("the text needs more than %1 pages").arg(WorksheetLayout::maximumPages));
        }
        if (!paint(sheet, paper, writer)) {
            file.cancelWriting();
            return failure(tr("the PDF could not be drawn"));
        }
    }
    if (file.error() != QFileDevice::NoError || !file.flush()) {
        // Copied first, because cancelWriting() puts an error text of its own in place.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(reason);
    }
    // Only this puts the new file at the path; each return before it leaves what was there.
    if (!file.commit())
        return failure(file.errorString());
    return FileResult::success();
}
