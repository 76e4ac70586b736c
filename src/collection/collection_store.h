#pragma once

#include "storage/file_result.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <utility>

// The collection of texts: a table of the memo fields title and text, one row per text, in
// the order of the collection list (list position n is record number n + 1), kept in UTF-8
// and saved whole to texts.dat after every change.
//
// A change whose save fails stays in memory and the store is marked as having unsaved changes;
// the next save (the next change, or saveUnsaved()) writes the whole collection. A texts.dat
// that could not be read completely is copied aside before it is first written over. Before
// each save the file is checked against what was last read or written; when another program
// changed it meanwhile, its new and changed texts join the collection at the end, so that
// neither side loses a text.
class CollectionStore final
{
    Q_DECLARE_TR_FUNCTIONS(CollectionStore)

public:
    static constexpr char titleField[] = "title";
    static constexpr char textField[] = "text";

    // An empty, closed table with the two collection fields.
    static MemTable createTable();

    // What identifies the file as this store last read or wrote it. The hash of a file read
    // at the start is worked out on a thread: only the first save asks for it.
    struct Fingerprint
    {
        qint64 size = -1;
        QDateTime modified;
        std::shared_future<QByteArray> hash;
    };

    // What reading the file at a path found, made on any thread, so that a large collection
    // can be read while the window is built; open() takes it in.
    struct Reading
    {
        QString path;
        // Anything is at the path.
        bool taken = false;
        // Reading the file's bytes; its table is read only when they could be.
        FileResult readable;
        Fingerprint fingerprint;
        MemTable table;
        FileResult tableRead;
    };
    static Reading read(const QString &path);

    CollectionStore();

    // Loads the file when it exists. An empty path keeps the collection in memory only
    // (nothing is ever saved). On a file that cannot be read completely the texts read so
    // far are kept and the result says so, naming the copy that will be kept.
    FileResult open(const QString &path);
    // The same from a reading made before; a file that is no longer as it was read is read
    // again.
    FileResult open(Reading reading);

    QString path() const { return m_path; }

    // From now on nothing is written: every save fails with `reason` (a complete sentence) and
    // the changes stay in memory. For a collection that is open elsewhere or has no folder.
    void setReadOnly(const QString &reason);
    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    // True while texts.dat is damaged and not yet copied aside.
    bool isDamaged() const { return m_damaged; }
    // Where the damaged file is (or will be) copied; empty when the file was not damaged.
    QString damagedCopyPath() const { return m_copyPath; }

    qsizetype count() const { return m_table.recordCount(); }
    QStringList titles() const;
    // Positions are 0-based list positions; out of range gives an empty string.
    QString title(qsizetype position) const;
    QString text(qsizetype position) const;
    // The same as stored, in the collection file's UTF-8 (Utf8Codec), without decoding.
    QByteArray encodedTitle(qsizetype position) const;
    QByteArray encodedText(qsizetype position) const;
    // text(position) made by a call that any thread may make, from the bytes stored now.
    std::function<QString()> textDecoder(qsizetype position) const;
    // Whether text(position) has at least `size` code units, mostly told without decoding it.
    bool isTextAtLeast(qsizetype position, qsizetype size) const;

    // Moves the cursor to the text at the position.
    bool select(qsizetype position);
    // -1 when the collection is empty.
    qsizetype currentPosition() const { return m_table.recNo() - 1; }

    // Each change is applied in memory, then the whole collection is saved; the result is that
    // of the save, a notice when texts of another program's save were merged in. The new text
    // becomes position 0.
    FileResult add(const QString &title, const QString &text);
    // Adds each (title, text) in turn at position 0, so that the last one ends up first, and
    // saves once; nothing is saved for an empty list.
    FileResult addAll(const QList<std::pair<QString, QString>> &texts);
    FileResult change(qsizetype position, const QString &title, const QString &text);
    // Removes every listed position (duplicates and positions out of range are ignored) and
    // saves once.
    FileResult remove(QList<qsizetype> positions);

    // True after a failed or refused save until a save succeeds. Never true for an open store
    // without a path: such a collection lives in memory by design.
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Saves when there are unsaved changes; success otherwise.
    FileResult saveUnsaved();

    const MemTable &table() const { return m_table; }

private:
    static Fingerprint fingerprintOf(const QString &path, QList<TableFile::Piece> pieces,
                                     qint64 size, bool inBackground);

    QByteArray encodedValue(qsizetype position, qsizetype field) const;
    QString value(qsizetype position, qsizetype field) const;
    void setValues(const QString &title, const QString &text);
    FileResult save();
    void insertFirst(const QString &title, const QString &text);
    bool changedOnDisk() const;
    // Reads the file another program wrote and appends its texts that the last read or write
    // did not hold; says what it did.
    QString mergeFromDisk();
    void markDamaged();

    MemTable m_table = createTable();
    QString m_path;
    qsizetype m_titleIndex = 0;
    qsizetype m_textIndex = 1;
    bool m_damaged = false;
    bool m_unsaved = false;
    QString m_copyPath;
    QString m_readOnlyReason;
    Fingerprint m_fingerprint;
    // The rows as the file held them when last read or written, to tell another program's
    // texts from this one's.
    QList<MemTable::Row> m_base;
};
