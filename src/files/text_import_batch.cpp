/*
 * Goes through the paths with one index and sorts each file into the texts or the refusals. The
 * index moves before the file is judged, so each readNext settles one file whatever comes of it.
 */
#include "files/text_import_batch.h"

#include <QFileInfo>

TextImportBatch::TextImportBatch(QStringList paths, qint64 totalLimit)
    : m_paths(std::move(paths))
    , m_totalLimit(totalLimit)
{}

void TextImportBatch::readNext()
{
    if (atEnd())
        return;
    const QString &path = m_paths.at(m_next++);
    const QFileInfo info(path);
    // Checked before reading, against accepted bytes only: after 95 MB a 10 MB file is refused,
    // yet a later 5 MB file still fits.
    if (info.isFile() && m_totalBytes + info.size() > m_totalLimit) {
        m_refusals.append(
            tr("“%1” was not opened: the files opened together hold more than %2 MB; open "
               "it on its own.")
                .arg(info.fileName())
                .arg(m_totalLimit / (1024 * 1024)));
        return;
    }
    TextFileImport::Result result = TextFileImport::read(path);
    if (!result.ok()) {
        m_refusals.append(result.refusal);
        return;
    }
    m_totalBytes += result.bytes;
    m_texts.append(std::move(result.text));
}

void TextImportBatch::readAll()
{
    while (!atEnd())
        readNext();
}
