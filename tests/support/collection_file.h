#pragma once

#include "collection/collection_store.h"
#include "storage/file_result.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"
#include "storage/utf8_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <utility>

// Writes at `path` a collection of the given texts in this order, as the program saves it: the
// store's table with the UTF-8 title and text of each. One save for all of them, made from rows,
// because adding through the store saves once per text and a benchmark's collection holds a
// million. The folder is made when it is missing.
inline FileResult writeCollectionFile(const QString &path,
                                      const QList<std::pair<QString, QString>> &entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    MemTable table = CollectionStore::createTable();
    for (const auto &[title, text] : entries)
        table.appendRow({Utf8Codec::encode(title), Utf8Codec::encode(text)});
    return TableFile::save(path, table);
}
