#pragma once

#include "files/worksheet_options.h"

#include <QObject>
#include <QPrinter>
#include <QString>

#include <memory>

class QCheckBox;
class QPrintPreviewDialog;
class QPrintPreviewWidget;
class QWidget;

// The print preview of a worksheet of the text on screen, in its mode and amount, from which
// the learner prints it or saves a PDF (Qt's print preview dialog). Its tool bar adds "one
// page per amount" and "answer page". The hidden words are drawn from one seed per preview,
// so that the pages after a change of an option and the printed sheet show what the preview
// showed.
class WorksheetPreview final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorksheetPreview)

public:
    struct Source
    {
        QString title;
        QString text;
        // The practice view's font family.
        QString family;
        WorksheetOptions options;
    };

    WorksheetPreview(Source source, quint32 seed, QWidget *parent = nullptr);
    ~WorksheetPreview() override;

    QPrintPreviewDialog *dialog() const { return m_dialog.get(); }
    QPrintPreviewWidget *previewWidget() const;
    QCheckBox *pagePerAmountBox() const { return m_pagePerAmount; }
    QCheckBox *answerPageBox() const { return m_answerPage; }
    const WorksheetOptions &options() const { return m_source.options; }

    // Runs the dialog modally.
    int exec();

private:
    void paintSheet(QPrinter *printer);
    QCheckBox *addOption(const QString &caption, bool WorksheetOptions::*option);
    void fitToolBar();

    Source m_source;
    quint32 m_seed = 0;
    // Declared before the dialog, which paints on it to the end.
    QPrinter m_printer{QPrinter::HighResolution};
    std::unique_ptr<QPrintPreviewDialog> m_dialog;
    QCheckBox *m_pagePerAmount = nullptr;
    QCheckBox *m_answerPage = nullptr;
};
