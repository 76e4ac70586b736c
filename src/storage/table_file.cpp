#include "storage/table_file.h"

#include "storage/data_file.h"
#include "storage/mem_table.h"

#include <QDir>
#include <QFileDevice>
#include <QSet>
#include <QtEndian>

#include <cstring>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Reads little-endian numbers and byte runs, refusing any read that goes past the end.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    template<typename Number> bool readNumber(Number &value)
    {
        if (remaining() < qsizetype(sizeof(Number)))
            return false;
        value = qFromLittleEndian<Number>(m_bytes.data() + m_pos);
        m_pos += qsizetype(sizeof(Number));
        return true;
    }

    // The length is checked against what is left before anything is allocated.
    bool readBytes(quint32 length, QByteArray &bytes)
    {
        if (qsizetype(length) > remaining())
            return false;
        bytes = QByteArray(m_bytes.data() + m_pos, qsizetype(length));
        m_pos += qsizetype(length);
        return true;
    }

    bool skip(quint32 length)
    {
        if (qsizetype(length) > remaining())
            return false;
        m_pos += qsizetype(length);
        return true;
    }

    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    bool startsLikeXml() const { return TableFile::looksLikeXml(m_bytes); }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// ByteReader's reads from an open file, in blocks. Each block passed is kept whole among the
// pieces, and the part of a value that runs past its block is read straight into the value's
// own storage and joins the pieces from there, so that every byte of the file is in the
// pieces once, in order. The file's size when reading began bounds every length, as the
// whole file's bytes would; a file found shorter meanwhile ends there.
//
// A block is filled by a short read first where a long value is likely to begin soon (at the
// file's start and after a value read straight), so that the long value's head is copied out
// of a few bytes of block rather than a whole block's: new memory is slow to touch, and a
// collection of long texts would otherwise touch half as much again.
class FileReader
{
public:
    static constexpr qsizetype shortFill = 4096;

    FileReader(QFileDevice &file, qsizetype blockSize, QList<TableFile::Piece> &pieces)
        : m_file(file)
        , m_blockSize(qMax(blockSize, TableFile::leastBlockSize))
        , m_pieces(pieces)
        , m_size(qMax<qint64>(0, file.size() - file.pos()))
    {}

    template<typename Number> bool readNumber(Number &value)
    {
        char buffer[sizeof(Number)];
        if (!take(buffer, qsizetype(sizeof(Number))))
            return false;
        value = qFromLittleEndian<Number>(buffer);
        return true;
    }

    // The length is checked against what is left before anything is allocated.
    bool readBytes(quint32 length, QByteArray &bytes)
    {
        if (qsizetype(length) > remaining())
            return false;
        QByteArray value(qsizetype(length), Qt::Uninitialized);
        if (!take(value.data(), value.size(), &value))
            return false;
        bytes = std::move(value);
        return true;
    }

    bool skip(quint32 length)
    {
        if (qsizetype(length) > remaining())
            return false;
        return take(nullptr, qsizetype(length));
    }

    qsizetype remaining() const { return qsizetype(m_size - m_pos); }

    bool startsLikeXml()
    {
        // The first block holds the few bytes the form is told by, unless the file is shorter.
        while (m_blockEnd < qMin<qint64>(qMin(m_blockSize, shortFill), m_size) && fillBlock()) {
        }
        return TableFile::looksLikeXml(QByteArrayView(m_block).first(m_blockEnd));
    }

    bool failed() const { return m_failed; }

    // Reads the rest of the file into the pieces; the number of bytes the file gave.
    qint64 finish()
    {
        for (;;) {
            m_pos = m_blockStart + m_blockEnd;
            if (remaining() <= 0 || !(m_blockEnd < m_blockSize ? fillBlock() : nextBlock()))
                break;
        }
        keepBlock();
        return m_pos;
    }

private:
    // Copies `size` bytes to `to` (skips them when null). When they run past the block, a
    // long rest is read straight to `to`, the storage of `owner` from `from` on.
    bool take(char *to, qsizetype size, const QByteArray *owner = nullptr)
    {
        if (remaining() < size)
            return false;
        qsizetype done = 0;
        while (done < size) {
            const qsizetype inBlock = qsizetype(m_blockStart + m_blockEnd - m_pos);
            if (inBlock > 0) {
                const qsizetype part = qMin(inBlock, size - done);
                if (to)
                    memcpy(to + done, m_block.constData() + (m_pos - m_blockStart), size_t(part));
                done += part;
                m_pos += part;
            } else if (owner && size - done >= m_blockSize) {
                return readStraight(to + done, *owner, done, size - done);
            } else if (!(m_blockEnd < m_blockSize ? fillBlock() : nextBlock())) {
                return false;
            }
        }
        return true;
    }

    // The rest of a value, from the file into its storage; a piece of its own.
    bool readStraight(char *to, const QByteArray &owner, qsizetype from, qsizetype size)
    {
        keepBlock();
        qsizetype done = 0;
        while (done < size) {
            const qint64 got = m_file.read(to + done, size - done);
            if (got <= 0) {
                endAt(m_pos + done, got < 0);
                break;
            }
            done += qsizetype(got);
        }
        if (done > 0)
            m_pieces.append({owner, from, done});
        m_pos += done;
        m_blockStart = m_pos;
        m_blockEnd = 0;
        m_shortFill = true;
        return done == size;
    }

    // A new block after the one passed.
    bool nextBlock()
    {
        keepBlock();
        m_blockStart += m_blockEnd;
        m_blockEnd = 0;
        return fillBlock();
    }

    // Reads more of the file into the block's free end; false at its end or on an error.
    bool fillBlock()
    {
        if (m_block.isNull())
            m_block = QByteArray(m_blockSize, Qt::Uninitialized);
        const qint64 at = m_blockStart + m_blockEnd;
        const qint64 want =
            qMin<qint64>(qMin(m_blockSize - m_blockEnd,
                              std::exchange(m_shortFill, false) ? shortFill : m_blockSize),
                         m_size - at);
        if (want <= 0)
            return false;
        const qint64 got = m_file.read(m_block.data() + m_blockEnd, want);
        if (got <= 0) {
            endAt(at, got < 0);
            return false;
        }
        m_blockEnd += qsizetype(got);
        return true;
    }

    // The block's bytes join the pieces as they stand; the next block has storage of its own.
    void keepBlock()
    {
        if (m_blockEnd > 0)
            m_pieces.append({std::exchange(m_block, {}), 0, m_blockEnd});
        else
            m_block = {};
    }

    // The file ends here, sooner than it did when reading began, or cannot be read on.
    void endAt(qint64 position, bool failed)
    {
        m_failed = m_failed || failed;
        m_size = position;
    }

    QFileDevice &m_file;
    const qsizetype m_blockSize;
    QList<TableFile::Piece> &m_pieces;
    qint64 m_size;
    // The next byte the table reads, and where the block's bytes start in the file.
    qint64 m_pos = 0;
    qint64 m_blockStart = 0;
    QByteArray m_block;
    qsizetype m_blockEnd = 0;
    bool m_shortFill = true;
    bool m_failed = false;
};

QString shownName(const QString &displayName)
{
    return displayName.isEmpty() ? TableFile::tr("The table file")
                                 : QDir::toNativeSeparators(displayName);
}

// The length an integer or boolean value has in the file; 0 for the kinds of any length.
qsizetype fixedLength(quint16 type)
{
    switch (type) {
    case MemTable::ftInteger:
        return 4;
    case MemTable::ftBoolean:
        return 2;
    default:
        return 0;
    }
}

// The whole table in file order, handed to put(data, size) piece by piece.
template<typename Put> void emitTable(const MemTable &table, Put &&put)
{
    const auto putU16 = [&](quint16 value) {
        char buffer[2];
        qToLittleEndian(value, buffer);
        put(buffer, 2);
    };
    const auto putU32 = [&](quint32 value) {
        char buffer[4];
        qToLittleEndian(value, buffer);
        put(buffer, 4);
    };

    const auto &fields = table.fields();
    putU16(TableFile::writtenVersion);
    putU16(quint16(fields.size()));
    for (const auto &field : fields) {
        putU16(quint16(field.name.size()));
        put(field.name.constData(), field.name.size());
        putU16(field.type);
        putU16(field.size);
        putU32(quint32(field.precision));
    }
    putU16(0); // no field-object entries
    if (fields.isEmpty()) {
        putU32(0);
        return;
    }
    putU32(quint32(table.rows().size()));
    for (const auto &row : table.rows()) {
        for (const QByteArray &value : row) {
            putU32(quint32(value.size()));
            if (!value.isEmpty())
                put(value.constData(), value.size());
        }
    }
}

} // namespace

bool TableFile::looksLikeXml(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (!bytes.startsWith('<'))
        return false;
    bytes = bytes.sliced(1);
    if (bytes.startsWith('?'))
        bytes = bytes.sliced(1);
    return bytes.size() >= 3 && qstrnicmp(bytes.data(), 3, "xml", 3) == 0;
}

QByteArray TableFile::write(const MemTable &table)
{
    qsizetype total = 2 + 2 + 2 + 4;
    for (const auto &field : table.fields())
        total += 2 + field.name.size() + 2 + 2 + 4;
    for (const auto &row : table.rows()) {
        for (const QByteArray &value : row)
            total += 4 + value.size();
    }
    QByteArray out;
    out.reserve(total);
    emitTable(table, [&out](const char *data, qsizetype size) { out.append(data, size); });
    return out;
}

FileResult TableFile::read(QByteArrayView bytes, MemTable &table, const QString &displayName)
{
    ByteReader reader(bytes);
    return readTable(reader, table, displayName);
}

TableFile::FileRead TableFile::read(QFileDevice &file, MemTable &table, const QString &displayName,
                                    qsizetype blockSize)
{
    FileRead read;
    FileReader reader(file, blockSize, read.pieces);
    read.result = readTable(reader, table, displayName);
    read.size = reader.finish();
    read.failed = reader.failed();
    return read;
}

template<typename Reader>
FileResult TableFile::readTable(Reader &reader, MemTable &table, const QString &displayName)
{
    const bool wasActive = table.isActive();
    table.setActive(false);
    table.clear();

    const auto truncated = [&] {
        return FileResult::failure(
            FileResult::Error::Truncated,
            tr("%1 ends before its last entry is complete.").arg(shownName(displayName)));
    };
    const auto finish = [&](FileResult result) {
        if (wasActive && !table.setActive(true) && result.ok()) {
            result = FileResult::failure(FileResult::Error::UnsupportedType,
                                         tr("%1 could not be opened.").arg(shownName(displayName)));
        }
        return result;
    };

    if (reader.startsLikeXml()) {
        return finish(FileResult::failure(
            FileResult::Error::XmlForm,
            tr("%1 is stored in an XML table form, which this program cannot read.")
                .arg(shownName(displayName))));
    }

    quint16 version = 0;
    quint16 definitionCount = 0;
    if (!reader.readNumber(version) || !reader.readNumber(definitionCount))
        return finish(truncated());

    QList<MemTable::FieldDef> definitions;
    for (int i = 0; i < definitionCount; ++i) {
        MemTable::FieldDef definition;
        quint16 nameLength = 0;
        quint16 typeWord = 0;
        quint32 precision = 0;
        if (!reader.readNumber(nameLength) || !reader.readBytes(nameLength, definition.name) ||
            !reader.readNumber(typeWord) || !reader.readNumber(definition.size))
            return finish(truncated());
        if (version >= 3 && !reader.readNumber(precision))
            return finish(truncated());
        definition.type = typeWord & 0xFF; // the high byte carries no type
        definition.precision = qint32(precision);
        if (!MemTable::isSupportedType(definition.type)) {
            return finish(FileResult::failure(
                FileResult::Error::UnsupportedType,
                tr("%1 holds a field of a kind this program does not know (type code %2).")
                    .arg(shownName(displayName))
                    .arg(definition.type)));
        }
        definitions.append(definition);
    }
    for (const auto &definition : std::as_const(definitions))
        table.addField(definition.name, definition.type, definition.size, definition.precision);

    if (version >= 1) {
        quint16 fieldObjectCount = 0;
        if (!reader.readNumber(fieldObjectCount))
            return finish(truncated());
        for (int i = 0; i < fieldObjectCount; ++i) {
            quint16 nameLength = 0;
            if (!reader.readNumber(nameLength) || !reader.skip(nameLength) || !reader.skip(6))
                return finish(truncated());
        }
    }

    quint32 rowCountWord = 0;
    if (!reader.readNumber(rowCountWord))
        return finish(truncated());
    const qint32 rowCount = qint32(rowCountWord);

    // Damage that still lets every row be read: the reading goes on and the file is reported,
    // so that it is copied aside before anything is written over it.
    FileResult damage = FileResult::success();
    const auto damaged = [&](const QString &message) {
        if (damage.ok())
            damage = FileResult::failure(FileResult::Error::Malformed,
                                         message.arg(shownName(displayName)));
    };
    if (rowCount < 0)
        damaged(tr("%1 declares a negative number of rows."));
    // Names are compared without regard to ASCII case, as a lookup by name does; a set keeps
    // a file of many thousand fields from taking quadratic time.
    QSet<QByteArray> names;
    names.reserve(definitions.size());
    for (const MemTable::FieldDef &definition : std::as_const(definitions)) {
        const QByteArray name = definition.name.toLower();
        if (names.contains(name)) {
            damaged(tr("%1 names the field %2 more than once.")
                        .arg(u"%1"_s, QString::fromLatin1(definition.name)));
        }
        names.insert(name);
    }
    if (definitions.isEmpty()) {
        // Rows of no fields would take no bytes, so nothing bounds their number.
        if (rowCount > 0) {
            return finish(FileResult::failure(
                FileResult::Error::Malformed,
                tr("%1 declares rows but no fields.").arg(shownName(displayName))));
        }
        if (reader.remaining() > 0)
            damaged(tr("%1 has bytes after its last row."));
        return finish(damage);
    }

    const bool wideLengths = version >= 2;
    // One row in definition order; false when the bytes end inside it, the values read until
    // then having gone into the row.
    const auto readRow = [&](MemTable::Row &row, bool &anyRead) {
        for (qsizetype f = 0; f < definitions.size(); ++f) {
            quint32 length = 0;
            bool ok;
            if (wideLengths) {
                ok = reader.readNumber(length);
            } else {
                quint16 shortLength = 0;
                ok = reader.readNumber(shortLength);
                length = shortLength;
            }
            QByteArray value;
            if (ok && length > 0)
                ok = reader.readBytes(length, value);
            if (!ok)
                return false;
            anyRead = true;
            const qsizetype expected = fixedLength(definitions.at(f).type);
            if (length > 0 && expected > 0 && qsizetype(length) != expected) {
                damaged(tr("%1 holds a value of the field %2 that does not fit its kind.")
                            .arg(u"%1"_s, QString::fromLatin1(definitions.at(f).name)));
            }
            if (length > 0)
                row[f] = std::move(value);
        }
        return true;
    };

    for (qint32 r = 0; r < rowCount; ++r) {
        MemTable::Row row(definitions.size());
        bool anyRead = false;
        if (!readRow(row, anyRead)) {
            // The row being read stays with the values read so far.
            if (anyRead)
                table.appendRow(std::move(row));
            return finish(truncated());
        }
        table.appendRow(std::move(row));
    }

    // Whatever follows the declared rows is read as further rows, so that a wrong count loses
    // nothing; a row cut short there keeps what it has, as in a truncated file.
    if (reader.remaining() > 0) {
        const qsizetype declared = table.recordCount();
        while (reader.remaining() > 0) {
            MemTable::Row row(definitions.size());
            bool anyRead = false;
            const bool whole = readRow(row, anyRead);
            if (anyRead)
                table.appendRow(std::move(row));
            if (!whole)
                break;
        }
        const qsizetype further = table.recordCount() - declared;
        if (further > 0) {
            damage = FileResult::failure(
                FileResult::Error::Malformed,
                tr("%1 holds %n row(s) more than it declares.", nullptr, int(further))
                    .arg(shownName(displayName)));
        } else {
            damaged(tr("%1 has bytes after its last row."));
        }
    }
    return finish(damage);
}

FileResult TableFile::load(const QString &path, MemTable &table)
{
    QByteArray bytes;
    if (FileResult readable = DataFile::read(path, bytes); !readable.ok())
        return readable;
    return read(bytes, table, path);
}

FileResult TableFile::save(const QString &path, const MemTable &table)
{
    // One write of the finished bytes is faster than streaming the values to the file.
    return DataFile::save(path, write(table));
}
