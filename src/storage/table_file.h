#pragma once

#include "storage/file_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QString>

class MemTable;
class QFileDevice;

// The binary table file: a header, the field definitions, the (always empty) field-object
// list, the row count and the rows, all numbers little-endian. Files are written in version 3;
// versions 0 to 3 are read, and a higher version is read as 3.
class TableFile final
{
    Q_DECLARE_TR_FUNCTIONS(TableFile)

public:
    static constexpr quint16 writtenVersion = 3;
    static constexpr qsizetype defaultBlockSize = 64 * 1024;
    static constexpr qsizetype leastBlockSize = 16;

    // A run of a file's bytes inside storage that the reading kept or shares with the table.
    struct Piece
    {
        QByteArray owner;
        qsizetype from = 0;
        qsizetype size = 0;

        QByteArrayView bytes() const { return QByteArrayView(owner).sliced(from, size); }
    };

    // What reading a table from an open file gave.
    struct FileRead
    {
        // As read() of the file's bytes gives it.
        FileResult result;
        // The file could not be read to its end; the table is then of no use.
        bool failed = false;
        // Every byte read from the file, in order: the whole file, also what follows a point
        // where the table could not be read on, so that it can be hashed without a copy.
        QList<Piece> pieces;
        qint64 size = 0;
    };

    TableFile() = delete;

    static QByteArray write(const MemTable &table);
    // Replaces the table's definitions and rows with those of the file; the open/closed state
    // stays and the cursor goes to row 1. On a truncated file the rows read until then stay.
    // Rows after the declared count are read too, but make the file damaged, as do a negative
    // row count, bytes after the last row, a field name given twice and an integer or boolean
    // value of another length than its type's: a file that reads without error writes back
    // byte for byte (apart from the version of an older file). displayName names the file in
    // the error message.
    static FileResult read(QByteArrayView bytes, MemTable &table,
                           const QString &displayName = QString());
    // The same from a file open for reading, read in blocks of `blockSize` bytes (at least
    // leastBlockSize): a value longer than what is left of a block is read straight into its
    // own storage, so that a long text is not copied once more after it is read.
    static FileRead read(QFileDevice &file, MemTable &table, const QString &displayName = QString(),
                         qsizetype blockSize = defaultBlockSize);

    // An unopenable file leaves the table as it was.
    static FileResult load(const QString &path, MemTable &table);
    // Written through DataFile::save: on failure the old file stays whole.
    static FileResult save(const QString &path, const MemTable &table);

    // True when the bytes start like the XML table form (after an optional UTF-8 BOM).
    static bool looksLikeXml(QByteArrayView bytes);

private:
    template<typename Reader>
    static FileResult readTable(Reader &reader, MemTable &table, const QString &displayName);
};
