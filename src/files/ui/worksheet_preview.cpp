/*
 * Shows a worksheet in Qt's print preview dialog and repaints it when an option changes. The
 * dialog emits paintRequested whenever it needs the pages, and paintSheet() answers by printing
 * m_source to the printer it is given. A check box writes its value into m_source.options and asks
 * the preview widget to update, which leads back to paintSheet(). Title, text, options and seed
 * are all held here, so each paint starts from the same state.
 */
#include "files/ui/worksheet_preview.h"

#include "files/worksheet_layout.h"
#include "files/worksheet_paper.h"
#include "files/worksheet_printer.h"
#include "practice/random_source.h"

#include <QCheckBox>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QToolBar>

using namespace Qt::StringLiterals;

WorksheetPreview::WorksheetPreview(Source source, quint32 seed, QWidget *parent)
    : m_source(std::move(source))
    , m_seed(seed)
{
    m_printer.setDocName(m_source.title);
    m_printer.setPageMargins(
        QMarginsF(WorksheetPaper::marginMillimetres, WorksheetPaper::marginMillimetres,
                  WorksheetPaper::marginMillimetres, WorksheetPaper::marginMillimetres),
        QPageLayout::Millimeter);
    m_dialog = std::make_unique<QPrintPreviewDialog>(&m_printer, parent);
    connect(m_dialog.get(), &QPrintPreviewDialog::paintRequested, this,
            &WorksheetPreview::paintSheet);

    // The options go in before fitToolBar(), which measures the tool bar with them in it.
    m_pagePerAmount = addOption(tr("one page per amount"), &WorksheetOptions::pagePerAmount);
    m_answerPage = addOption(tr("answer page"), &WorksheetOptions::answerPage);
    fitToolBar();
}

void WorksheetPreview::fitToolBar()
{
    // Wide enough for the whole tool bar, the options included, and tall enough for a page;
    // never larger than the screen.
    QSize size(900, 720);
    // The 40 pixels are spare room beside the bar: a bar 1000 wide makes the dialog 1040 wide, and
    // a screen with 1024 available cuts that to 1024.
    if (const auto *bar = m_dialog->findChild<QToolBar *>())
        size.setWidth(std::max(size.width(), bar->sizeHint().width() + 40));
    if (const QScreen *screen = m_dialog->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    m_dialog->resize(size);
}

// Defined here because the header only forward-declares QPrintPreviewDialog, and unique_ptr needs
// the complete type to delete it.
WorksheetPreview::~WorksheetPreview() = default;

QPrintPreviewWidget *WorksheetPreview::previewWidget() const
{
    // Looked up among the dialog's children at each call; null if there is none, which addOption()
    // checks for.
    return m_dialog->findChild<QPrintPreviewWidget *>();
}

int WorksheetPreview::exec()
{
    return m_dialog->exec();
}

// The pointer to member lets one function serve both options. The box gets its starting value
// before the signal is connected, so that setting it up does not repaint the preview.
QCheckBox *WorksheetPreview::addOption(const QString &caption, bool WorksheetOptions::*option)
{
    auto *box = new QCheckBox(caption);
    box->setChecked(m_source.options.*option);
    connect(box, &QCheckBox::toggled, this, [this, option](bool on) {
        m_source.options.*option = on;
        if (QPrintPreviewWidget *preview = previewWidget())
            preview->updatePreview();
    });
    // The dialog's own tool bar; without one the options stand at its bottom.
    if (auto *bar = m_dialog->findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addWidget(box);
    } else {
        box->setParent(m_dialog.get());
    }
    return box;
}

void WorksheetPreview::paintSheet(QPrinter *printer)
{
    // A new source from the same seed for each paint: one kept between paints would go on from
    // where it stopped and hide other words.
    SeededRandomSource random(m_seed);
    const bool complete = WorksheetPrinter::print(m_source.title, m_source.text, m_source.options,
                                                  m_source.family, random, *printer);
    m_dialog->setWindowTitle(complete ? tr("Worksheet: %1").arg(m_source.title)
                                      : tr("Worksheet: %1 (the first %2 pages)")
                                            .arg(m_source.title)
                                            .arg(WorksheetLayout::maximumPages));
}
