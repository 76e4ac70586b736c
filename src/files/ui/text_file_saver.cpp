/*
 * Writes chosen texts of the collection into a folder and reports the outcome in one message.
 * save() turns list positions into titles and texts, gets a folder, lets TextFileExport derive the
 * paths, asks once if some of them exist, then hands over paths, texts and the answer. The folder
 * and the question come from a callback if one is set, otherwise from a dialog over m_window.
 */
#include "files/ui/text_file_saver.h"

#include "collection/collection_store.h"
#include "dialogs/ui/message_dialog.h"
#include "files/text_file_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

TextFileSaver::TextFileSaver(const CollectionStore &store, QWidget *window, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_window(window)
{}

QString TextFileSaver::chooseFolder()
{
    // A set chooser answers alone: m_lastFolder is neither read nor changed. Otherwise the dialog
    // opens at the last folder picked, which a cancelled dialog leaves as it was.
    if (m_chooseFolder)
        return m_chooseFolder();
    if (m_lastFolder.isEmpty())
        m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        QFileDialog::getExistingDirectory(m_window, tr("Save the texts as files in"), m_lastFolder);
    if (!folder.isEmpty())
        m_lastFolder = folder;
    return folder;
}

bool TextFileSaver::ask(const QString &question, const QString &yes, const QString &no)
{
    if (m_ask)
        return m_ask(question, yes, no);
    MessageDialog dialog(m_window);
    return dialog.showMessage(question, yes, no) == 1;
}

void TextFileSaver::save(const QList<int> &positions)
{
    QStringList titles;
    QStringList texts;
    // Both lists grow together, so the same index means the same text in each. Positions outside
    // the store are passed over, and if none is left no dialog opens.
    for (int position : positions) {
        if (position < 0 || position >= m_store.count())
            continue;
        titles.append(m_store.title(position));
        texts.append(m_store.text(position));
    }
    if (titles.isEmpty())
        return;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;

    const QStringList paths = TextFileExport::targetPaths(folder, titles);
    const qsizetype existing = std::count_if(
        paths.begin(), paths.end(), [](const QString &path) { return QFileInfo::exists(path); });
    bool replace = false;
    if (existing > 0) {
        const QString where = QDir::toNativeSeparators(folder);
        const QString question =
            existing == 1
                ? tr("One of these files is in %1 already. Replace it?").arg(where)
                : tr("%1 of these files are in %2 already. Replace them?").arg(existing).arg(where);
        replace = ask(question, tr("Replace"), tr("Keep them"));
    }

    const TextFileExport::Outcome outcome = TextFileExport::saveAll(paths, texts, replace);
    if (!m_report)
        return;
    QStringList lines;
    if (!outcome.result.ok())
        lines.append(outcome.result.message());
    // A count of 0 is told only when nothing failed; after a failure with nothing saved, the error
    // message stands without it.
    if (outcome.saved > 0 || outcome.result.ok()) {
        lines.append(outcome.saved == 1 ? tr("1 text saved.")
                                        : tr("%1 texts saved.").arg(outcome.saved));
    }
    if (outcome.skipped > 0) {
        lines.append(outcome.skipped == 1 ? tr("1 file kept as it was.")
                                          : tr("%1 files kept as they were.").arg(outcome.skipped));
    }
    m_report(lines.join(u' '));
}
