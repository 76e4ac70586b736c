#include "collection/collection_store.h"

#include "storage/table_file.h"
#include "storage/utf8_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

MemTable CollectionStore::createTable()
{
    MemTable table;
    table.addField(titleField, MemTable::ftMemo);
    table.addField(textField, MemTable::ftMemo);
    return table;
}

CollectionStore::CollectionStore()
{
    m_table.setActive(true);
}

FileResult CollectionStore::open(const QString &path)
{
    m_path = path;
    m_damaged = false;
    m_unsaved = false;
    m_copyPath.clear();
    m_table = createTable();
    m_table.setActive(true);
    m_titleIndex = 0;
    m_textIndex = 1;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return FileResult::success();

    MemTable loaded;
    loaded.setActive(true);
    FileResult result = TableFile::load(path, loaded);
    const qsizetype title = loaded.fieldIndex(titleField);
    const qsizetype text = loaded.fieldIndex(textField);
    if (title >= 0 && text >= 0) {
        m_table = loaded;
        m_titleIndex = title;
        m_textIndex = text;
    } else if (result.ok()) {
        result = FileResult::failure(FileResult::Error::NotACollection,
                                     tr("%1 is a table file without the fields of a collection.")
                                         .arg(QDir::toNativeSeparators(path)));
    }
    if (result.ok())
        return result;

    // Keep what could be read, and the file itself until it has been copied aside.
    m_damaged = true;
    m_copyPath = freeCopyPath();
    const QString readPart =
        count() == 0 ? tr("No text could be read from it.")
                     : tr("The %n text(s) that could be read are shown.", nullptr, int(count()));
    const QString message = result.message() % u' ' % readPart % u' ' %
                            tr("Before the collection is next saved, the file is copied to %1, "
                               "so nothing in it is lost.")
                                .arg(QDir::toNativeSeparators(m_copyPath));
    return FileResult::failure(result.error(), message);
}

QStringList CollectionStore::titles() const
{
    QStringList list;
    list.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        list.append(title(i));
    return list;
}

QString CollectionStore::value(qsizetype position, qsizetype field) const
{
    if (position < 0 || position >= count())
        return {};
    return Utf8Codec::decode(m_table.rows().at(position).at(field));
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
    return m_table.setRecNo(position + 1);
}

void CollectionStore::setValues(const QString &title, const QString &text)
{
    m_table.setMemo(m_titleIndex, Utf8Codec::encode(title));
    m_table.setMemo(m_textIndex, Utf8Codec::encode(text));
}

void CollectionStore::insertFirst(const QString &title, const QString &text)
{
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
    for (const auto &[title, text] : texts)
        insertFirst(title, text);
    return save();
}

FileResult CollectionStore::change(qsizetype position, const QString &title, const QString &text)
{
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
    if (m_path.isEmpty())
        return FileResult::success();
    // Whatever fails below, the change stays in memory and the next save writes it.
    m_unsaved = true;
    if (m_damaged && QFileInfo::exists(m_path)) {
        if (QFileInfo::exists(m_copyPath))
            m_copyPath = freeCopyPath();
        if (!QFile::copy(m_path, m_copyPath)) {
            return FileResult::failure(
                FileResult::Error::CopyFailed,
                tr("The damaged collection file %1 could not be copied to %2, so the change was "
                   "not saved.")
                    .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(m_copyPath)));
        }
    }
    m_damaged = false;
    const FileResult result = TableFile::save(m_path, m_table);
    m_unsaved = !result.ok();
    return result;
}

QString CollectionStore::freeCopyPath() const
{
    const QString first = m_path % u".damaged"_s;
    if (!QFileInfo::exists(first))
        return first;
    for (int n = 2;; ++n) {
        const QString candidate = first % u'.' % QString::number(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}
