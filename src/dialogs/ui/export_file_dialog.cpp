#include "dialogs/ui/export_file_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>

using namespace Qt::StringLiterals;

QString ExportFileDialog::askPath(QWidget *parent)
{
    QFileDialog dialog(parent);
    configure(dialog);
    if (!m_lastPath.isEmpty())
        dialog.selectFile(m_lastPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    m_lastPath = dialog.selectedFiles().constFirst();
    return m_lastPath;
}

void ExportFileDialog::configure(QFileDialog &dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QCoreApplication::translate("ExportFileDialog", "Html files (*.htm)"));
    dialog.setDefaultSuffix(u"htm"_s);
    // Overwriting is confirmed by the dialog itself (the option is on unless turned off).
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
}
