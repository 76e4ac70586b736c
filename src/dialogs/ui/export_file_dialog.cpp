#include "dialogs/ui/export_file_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

// The toolkit's own file dialog reads double quotes in the typed name as the marks of a list
// of names ("a" "b"), so `say "hi" there` would save hi.htm into the working folder. A name
// with quotes is taken here whole, in the folder shown, with the suffix and the question
// before replacing a file that the dialog itself would add.
class QuotedNameDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    QString chosenPath() const
    {
        return m_quotedPath.isEmpty() ? selectedFiles().value(0) : m_quotedPath;
    }

    void accept() override
    {
        const auto *edit = findChild<QLineEdit *>(u"fileNameEdit"_s);
        const QString typed = edit ? edit->text() : QString();
        if (!typed.contains(u'"')) {
            QFileDialog::accept();
            return;
        }
        QString path = QDir(directory()).absoluteFilePath(typed);
        if (!QFileInfo(typed).fileName().contains(u'.'))
            path += u'.' % defaultSuffix();
        if (QFileInfo(path).isDir())
            return;
        if (QFileInfo::exists(path) &&
            QMessageBox::warning(
                this, windowTitle(),
                QCoreApplication::translate("ExportFileDialog",
                                            "%1 already exists.\nDo you want to replace it?")
                    .arg(QFileInfo(path).fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        m_quotedPath = path;
        QDialog::accept();
    }

private:
    QString m_quotedPath;
};

} // namespace

QString ExportFileDialog::askPath(QWidget *parent)
{
    QuotedNameDialog dialog(parent);
    configure(dialog);
    if (!m_lastPath.isEmpty())
        dialog.selectFile(m_lastPath);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return {};
    m_lastPath = dialog.chosenPath();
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
