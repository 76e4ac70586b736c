/*
 * Keeps the collection in an in-memory table and writes that table out whole after a change.
 * Loading has two halves: read() touches no store, so it can run on another thread, and open()
 * takes its result in or reads again if the file has moved on. A change places the table's cursor,
 * fills the two fields through setValues() and ends in save(). Before writing, save() compares the
 * file with m_fingerprint, merges foreign rows by comparing them with m_base, and copies a damaged
 * file aside. It renews those two members after a successful write, so they describe the file, not
 * the table.
 */
#include "collection/collection_store.h"

#include "storage/data_file.h"
#include "storage/table_file.h"
#include "storage/utf8_codec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// The order of the fields matters: title is field 0 and text is field 1, which are the values
// m_titleIndex and m_textIndex start from and open() falls back to.
MemTable CollectionStore::createTable()
{
    MemTable table;
    table.addField(titleField, MemTable::ftMemo);
    table.addField(textField, MemTable::ftMemo);
    return table;
}

CollectionStore::CollectionStore()
{
    // createTable() returns a closed table, so it is opened here to let a store work in memory
    // before open() is called.
    m_table.setActive(true);
}

CollectionStore::Reading CollectionStore::read(const QString &path)
{
    Reading reading;
    reading.path = path;
    // An empty path counts as nothing there, so a store kept in memory gets a reading that is
    // complete at this point.
    reading.taken = !path.isEmpty() && DataFile::isTaken(path);
    if (!reading.taken)
        return reading;
    // In blocks rather than whole: the texts are read into their own storage, not copied from
    // the file's bytes, which a large collection would make and touch twice.
    QFile file;
    reading.readable = DataFile::openToRead(path, file);
    if (!reading.readable.ok())
        return reading;
    reading.table.setActive(true);
    TableFile::FileRead read = TableFile::read(file, reading.table, path);
    // A failure to read the bytes is kept apart from bad contents. It lands in `readable` and the
    // half-filled table is dropped, while bad contents are reported in `tableRead` and leave the
    // rows read so far in place.
    if (read.failed) {
        reading.readable = DataFile::readFailure(path, file);
        reading.table = MemTable();
        return reading;
    }
    reading.tableRead = read.result;
    // The pieces are handed over by move, and hashing them runs in the background so that the
    // reading can be returned without waiting for it.
    reading.fingerprint = fingerprintOf(path, std::move(read.pieces), read.size, true);
    return reading;
}

FileResult CollectionStore::open(const QString &path)
{
    return open(read(path));
}

FileResult CollectionStore::open(Reading reading)
{
    // The file may have been written since, by the default collection or by another copy.
    const QFileInfo now(reading.path);
    // The reading is used as it is when the path is still taken or still free as before, the bytes
    // could be read, and, for a taken path, size and time are unchanged. Otherwise the file is
    // read once more, which also gives an earlier read failure a second chance.
    const bool asRead =
        reading.taken == (!reading.path.isEmpty() && DataFile::isTaken(reading.path)) &&
        reading.readable.ok() &&
        (!reading.taken || (now.size() == reading.fingerprint.size &&
                            now.lastModified() == reading.fingerprint.modified));
    if (!asRead)
        reading = read(reading.path);

    // Every trace of a collection opened before is cleared first, so that the early returns below
    // leave an empty, open table with the standard field positions.
    m_path = reading.path;
    m_damaged = false;
    m_unsaved = false;
    m_copyPath.clear();
    // If this drops the last hold on a hash still being worked out by std::async, it waits for
    // that task to end.
    m_fingerprint = {};
    m_base.clear();
    m_table = createTable();
    m_table.setActive(true);
    m_titleIndex = 0;
    m_textIndex = 1;
    if (!reading.taken)
        return FileResult::success();

    if (!reading.readable.ok()) {
        // What cannot be read must not be written over: this run keeps its texts in memory.
        setReadOnly(reading.readable.message());
        return FileResult::failure(reading.readable.error(),
                                   reading.readable.message() % u' ' %
                                       tr("The program starts with an empty collection, and "
                                          "nothing will be saved."));
    }
    // Set only for a file whose bytes were read. With no file at the path the size stays -1, which
    // changedOnDisk() takes to mean that whatever appears there later came from elsewhere.
    m_fingerprint = reading.fingerprint;

    const MemTable &loaded = reading.table;
    FileResult result = reading.tableRead;
    // The fields are looked up by name because a file may hold them in another order or among
    // further fields.
    const qsizetype title = loaded.fieldIndex(titleField);
    const qsizetype text = loaded.fieldIndex(textField);
    if (title >= 0 && text >= 0) {
        const auto isMemo = [&loaded](qsizetype field) {
            return loaded.fields().at(field).type == MemTable::ftMemo;
        };
        if (isMemo(title) && isMemo(text)) {
            // The whole table is taken over, further fields included, so the next save writes
            // those back too.
            m_table = loaded;
        } else {
            // The values are kept as the bytes they are and shown as text; the file itself is
            // copied aside before it is written over.
            m_table = MemTable();
            // The fields are rebuilt in the same order and number, so the rows fit unchanged and
            // the positions found above stay valid. With the fields id, title and text, where
            // title is a number, only title changes its type and the positions remain 1 and 2.
            for (qsizetype f = 0; f < loaded.fieldCount(); ++f) {
                const MemTable::FieldDef &field = loaded.fields().at(f);
                m_table.addField(field.name,
                                 f == title || f == text ? int(MemTable::ftMemo) : field.type,
                                 field.size, field.precision);
            }
            for (const MemTable::Row &row : loaded.rows())
                m_table.appendRow(row);
            m_table.setActive(true);
            // An error already found while reading the table is kept, as it says more about the
            // file than the field types do.
            if (result.ok()) {
                result = FileResult::failure(
                    FileResult::Error::Malformed,
                    tr("%1 stores the titles or the texts as numbers or yes/no values.")
                        .arg(QDir::toNativeSeparators(m_path)));
            }
        }
        m_titleIndex = title;
        m_textIndex = text;
    } else if (result.ok()) {
        // m_table is still the empty one made above, so no row of the foreign table is shown or
        // merged later.
        result = FileResult::failure(FileResult::Error::NotACollection,
                                     tr("%1 is a table file without the fields of a collection.")
                                         .arg(QDir::toNativeSeparators(m_path)));
    }
    // Taken before the damage is dealt with, so that the rows rescued from a damaged file also
    // count as known when a later save merges.
    m_base = m_table.rows();
    if (result.ok())
        return result;

    // Keep what could be read, and the file itself until it has been copied aside.
    markDamaged();
    const QString readPart =
        count() == 0 ? tr("No text could be read from it.")
                     : tr("The %n text(s) that could be read are shown.", nullptr, int(count()));
    const QString message = result.message() % u' ' % readPart % u' ' %
                            tr("Before the collection is next saved, the file is copied to %1, "
                               "so nothing in it is lost.")
                                .arg(QDir::toNativeSeparators(m_copyPath));
    return FileResult::failure(result.error(), message);
}

void CollectionStore::setReadOnly(const QString &reason)
{
    m_readOnlyReason = reason;
}

// The copy's path is chosen once and then kept, so a second call does not move it away from the
// one already named in a message.
void CollectionStore::markDamaged()
{
    m_damaged = true;
    if (m_copyPath.isEmpty())
        m_copyPath = DataFile::freeCopyPath(m_path);
}

QStringList CollectionStore::titles() const
{
    QStringList list;
    list.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        list.append(title(i));
    return list;
}

QByteArray CollectionStore::encodedValue(qsizetype position, qsizetype field) const
{
    // All reading by position passes through this check, so a position such as -1 or count() gives
    // an empty value rather than an access outside the rows.
    if (position < 0 || position >= count())
        return {};
    return m_table.rows().at(position).at(field);
}

QString CollectionStore::value(qsizetype position, qsizetype field) const
{
    return Utf8Codec::decode(encodedValue(position, field));
}

QByteArray CollectionStore::encodedTitle(qsizetype position) const
{
    return encodedValue(position, m_titleIndex);
}

QByteArray CollectionStore::encodedText(qsizetype position) const
{
    return encodedValue(position, m_textIndex);
}

std::function<QString()> CollectionStore::textDecoder(qsizetype position) const
{
    // The lambda holds its own QByteArray and no pointer to the store, so it still decodes the
    // text as it was when the store has changed or gone.
    return [bytes = encodedText(position)] { return Utf8Codec::decode(bytes); };
}

bool CollectionStore::isTextAtLeast(qsizetype position, qsizetype size) const
{
    // A code unit comes from one to six bytes (a sequence cut short by the end, or one that
    // decodes to a single unit, is at most six).
    const qsizetype bytes = encodedText(position).size();
    // Each code unit takes at least one byte, so fewer bytes than `size` settle the answer. For a
    // size of 100, 99 bytes give false, 600 bytes give true, and only the range from 100 to 599 is
    // decoded and counted.
    if (bytes < size)
        return false;
    if (bytes >= 6 * size)
        return true;
    return text(position).size() >= size;
}

QString CollectionStore::title(qsizetype position) const
{
    return value(position, m_titleIndex);
}

QString CollectionStore::text(qsizetype position) const
{
    return value(position, m_textIndex);
}

bool CollectionStore::select(qsizetype position)
{
    // Record numbers start at 1 and list positions at 0. The result is false when there is no such
    // record, which change() and remove() use to skip it.
    return m_table.setRecNo(position + 1);
}

// The table must be in an insert or an edit when this is called, and the caller ends that with
// post().
void CollectionStore::setValues(const QString &title, const QString &text)
{
    m_table.setMemo(m_titleIndex, Utf8Codec::encode(title));
    m_table.setMemo(m_textIndex, Utf8Codec::encode(text));
}

void CollectionStore::insertFirst(const QString &title, const QString &text)
{
    // The new row goes in at the cursor, so the cursor is first moved to record 1. An empty table
    // has no record to move to.
    if (count() > 0)
        m_table.setRecNo(1);
    m_table.insert();
    setValues(title, text);
    m_table.post();
}

FileResult CollectionStore::add(const QString &title, const QString &text)
{
    insertFirst(title, text);
    return save();
}

FileResult CollectionStore::addAll(const QList<std::pair<QString, QString>> &texts)
{
    if (texts.isEmpty())
        return FileResult::success();
    // Each text is put in front of the one before it: adding A, then B, then C leaves the list as
    // C, B, A.
    for (const auto &[title, text] : texts)
        insertFirst(title, text);
    return save();
}

FileResult CollectionStore::change(qsizetype position, const QString &title, const QString &text)
{
    // A position without a record changes nothing, so the file is not written and the result is a
    // success.
    if (!select(position))
        return FileResult::success();
    m_table.edit();
    setValues(title, text);
    m_table.post();
    return save();
}

FileResult CollectionStore::remove(QList<qsizetype> positions)
{
    // From the highest position down, so the positions still to go keep their record numbers.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    // Duplicates stand side by side after sorting, so unique() can drop them. Positions 2, 5, 2
    // become 5, 2; without this the second 2 would delete the text that had moved up into that
    // place.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    bool removed = false;
    for (qsizetype position : std::as_const(positions)) {
        if (select(position))
            removed = m_table.deleteRecord() || removed;
    }
    if (!removed)
        return FileResult::success();
    return save();
}

FileResult CollectionStore::saveUnsaved()
{
    return m_unsaved ? save() : FileResult::success();
}

FileResult CollectionStore::save()
{
    if (!m_readOnlyReason.isEmpty()) {
        // The caller has already changed the table, so even a refused save has to be recorded as
        // unsaved.
        m_unsaved = true;
        return FileResult::failure(FileResult::Error::ReadOnly, m_readOnlyReason);
    }
    // This comes before m_unsaved is set, which is why a store without a path does not report
    // unsaved changes.
    if (m_path.isEmpty())
        return FileResult::success();
    // Whatever fails below, the change stays in memory and the next save writes it.
    m_unsaved = true;
    if (FileResult plain = DataFile::checkPlain(m_path); !plain.ok())
        return plain;
    QString merged;
    // The merge has to come before the copy and the write: it may find the file damaged, which
    // calls for the copy, and the rows it appends must be in the bytes written below.
    if (changedOnDisk())
        merged = mergeFromDisk();
    if (m_damaged && DataFile::isTaken(m_path)) {
        // If the copy fails the save stops here with m_damaged still set, so the next save tries
        // the copy again before it touches the file.
        if (FileResult copied = DataFile::copyAside(m_path, m_copyPath); !copied.ok()) {
            return FileResult::failure(FileResult::Error::CopyFailed,
                                       copied.message() % u' ' %
                                           tr("So the collection was not saved over it."));
        }
    }
    // The contents are now kept aside or the file is gone, so a write that fails below does not
    // lead to another copy.
    m_damaged = false;
    const QByteArray bytes = TableFile::write(m_table);
    FileResult result = DataFile::save(m_path, bytes);
    if (!result.ok()) {
        return merged.isEmpty()
                   ? result
                   : FileResult::failure(result.error(), result.message() % u' ' % merged);
    }
    m_unsaved = false;
    // The fingerprint comes from the bytes just written, without reading the file back. Hashing
    // them at once means that the next save need not wait for a thread.
    m_fingerprint = fingerprintOf(m_path, {{bytes, 0, bytes.size()}}, bytes.size(), false);
    m_base = m_table.rows();
    // A merge turns the success into a notice, because the list now holds rows the user did not
    // add.
    return merged.isEmpty() ? result : FileResult::notice(merged);
}

CollectionStore::Fingerprint CollectionStore::fingerprintOf(const QString &path,
                                                            QList<TableFile::Piece> pieces,
                                                            qint64 size, bool inBackground)
{
    const QFileInfo info(path);
    const auto hashOf = [](const QList<TableFile::Piece> &bytes) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const TableFile::Piece &piece : bytes)
            hash.addData(piece.bytes());
        return hash.result();
    };
    std::shared_future<QByteArray> hash;
    if (inBackground) {
        // The task lets go of the bytes once hashed; the result outlives it.
        hash = std::async(std::launch::async, [hashOf,
                                               held = std::make_shared<QList<TableFile::Piece>>(
                                                   std::move(pieces))] {
                   const QList<TableFile::Piece> mine = std::exchange(*held, {});
                   return hashOf(mine);
               }).share();
    } else {
        // A promise that is already fulfilled gives the same kind of future as the thread does, so
        // changedOnDisk() needs no second case.
        std::promise<QByteArray> done;
        done.set_value(hashOf(pieces));
        hash = done.get_future().share();
    }
    return {size, info.lastModified(), std::move(hash)};
}

bool CollectionStore::changedOnDisk() const
{
    if (!DataFile::isTaken(m_path))
        return false; // gone: writing it again loses nothing
    if (m_fingerprint.size < 0)
        return true; // written by someone else since this store found no file
    // Size and time are compared first because they cost no reading; the whole file is read and
    // hashed when both agree.
    const QFileInfo info(m_path);
    if (info.size() != m_fingerprint.size || info.lastModified() != m_fingerprint.modified)
        return true;
    // Same size and time can still hide a change made within the clock's resolution.
    QByteArray bytes;
    if (!DataFile::read(m_path, bytes).ok())
        return false;
    // get() waits here if the hash started by read() is not finished yet.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) != m_fingerprint.hash.get();
}

QString CollectionStore::mergeFromDisk()
{
    QByteArray bytes;
    if (!DataFile::read(m_path, bytes).ok())
        return {};
    MemTable theirs;
    const FileResult read = TableFile::read(bytes, theirs, m_path);
    const qsizetype title = theirs.fieldIndex(titleField);
    const qsizetype text = theirs.fieldIndex(textField);
    const bool collection = title >= 0 && text >= 0;
    // A file that is incomplete or not a collection will be written over too, so it is marked here
    // for save() to copy aside.
    if (!read.ok() || !collection)
        markDamaged();

    // A text of theirs that the base holds too is one this store already has, changed or
    // deleted here since; every other is new or changed there and joins at the end.
    QHash<std::pair<QByteArray, QByteArray>, qsizetype> known;
    for (const MemTable::Row &row : std::as_const(m_base))
        ++known[{row.at(m_titleIndex), row.at(m_textIndex)}];
    qsizetype added = 0;
    if (collection) {
        for (const MemTable::Row &row : theirs.rows()) {
            const std::pair key{row.at(title), row.at(text)};
            if (qsizetype &seen = known[key]; seen > 0) {
                --seen;
                continue;
            }
            // The row is built to this table's layout, since the other file may order its fields
            // differently. Fields other than title and text stay empty.
            MemTable::Row mine(m_table.fieldCount());
            mine[m_titleIndex] = key.first;
            mine[m_textIndex] = key.second;
            m_table.appendRow(std::move(mine));
            ++added;
        }
    }
    QString message = tr("texts.dat was changed by another program after this one read it.");
    if (added > 0)
        message += u' ' % tr("Its %n new or changed text(s) were added at the end of the list, "
                             "so no text of either side is lost.",
                             nullptr, int(added));
    if (m_damaged)
        message += u' ' % tr("The changed file is damaged; it is copied to %1 before it is "
                             "written over.")
                              .arg(QDir::toNativeSeparators(m_copyPath));
    return message;
}
