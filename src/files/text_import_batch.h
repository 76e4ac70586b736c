#pragma once

#include "files/text_file_import.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

// The files of one open or drop, read one at a time so that the caller can keep the window
// alive and show progress between two files. A refused file is noted and the others go on.
// The texts read together are held to a total, so that a drop of many large files cannot
// fill the memory.
class TextImportBatch final
{
    Q_DECLARE_TR_FUNCTIONS(TextImportBatch)

public:
    static constexpr qint64 maximumTotalBytes = 100 * 1024 * 1024;

    explicit TextImportBatch(QStringList paths, qint64 totalLimit = maximumTotalBytes);

    // More files for the same batch, read after those already in it.
    void append(const QStringList &paths) { m_paths.append(paths); }

    qsizetype size() const { return m_paths.size(); }
    // How many files have been read or refused.
    qsizetype done() const { return m_next; }
    bool atEnd() const { return m_next >= m_paths.size(); }
    // Reads (or refuses) the next file; nothing at the end.
    void readNext();
    void readAll();

    // The texts in the order of the files.
    const QList<ImportedText> &texts() const { return m_texts; }
    const QStringList &refusals() const { return m_refusals; }

private:
    QStringList m_paths;
    qsizetype m_next = 0;
    qint64 m_totalLimit = maximumTotalBytes;
    qint64 m_totalBytes = 0;
    QList<ImportedText> m_texts;
    QStringList m_refusals;
};
