/*
 * Keeps the rows of a table in memory and moves a small state machine over them: inactive,
 * browsing, inserting or editing. Changes go into a separate row buffer, which post() puts among
 * the rows and cancel() drops, so the stored rows stay untouched until then. Reads go through
 * currentValue(), which picks the buffer or the current row, and writes go through setValue(),
 * which reaches only the buffer. A table must be opened, and insert() or edit() called, before a
 * value can be set.
 */
#include "storage/mem_table.h"

#include <QtEndian>

#include <cstring>

bool MemTable::isSupportedType(int typeCode)
{
    return (typeCode >= 1 && typeCode <= 16) || typeCode == 24 || typeCode == 25 ||
           typeCode == 32 || typeCode == 35 || typeCode == 37;
}

bool MemTable::addField(QByteArrayView name, int typeCode, int size, qint32 precision)
{
    // Fields are fixed once rows exist, because every row must hold one value per field. The size
    // limit is what the 16-bit member can hold.
    if (!isSupportedType(typeCode) || !m_rows.isEmpty() || size < 0 || size > 0xFFFF)
        return false;
    m_fields.append(FieldDef{name.toByteArray(), quint16(typeCode), quint16(size), precision});
    // A row already under change gets a missing value for the new field, so the buffer stays as
    // long as the field list.
    if (m_state == State::Insert || m_state == State::Edit)
        m_buffer.append(QByteArray());
    return true;
}

qsizetype MemTable::fieldIndex(QByteArrayView name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QByteArray &candidate = m_fields.at(i).name;
        if (qstrnicmp(candidate.constData(), candidate.size(), name.data(), name.size()) == 0)
            return i;
    }
    return -1;
}

void MemTable::clear()
{
    cancel();
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
}

bool MemTable::setActive(bool active)
{
    if (!active) {
        m_state = State::Inactive;
        m_buffer.clear();
        return true;
    }
    if (isActive())
        return true;
    for (const FieldDef &field : std::as_const(m_fields)) {
        if (!isSupportedType(field.type))
            return false;
    }
    m_state = State::Browse;
    m_current = m_rows.isEmpty() ? -1 : 0;
    return true;
}

qsizetype MemTable::recNo() const
{
    return isActive() && m_current >= 0 ? m_current + 1 : 0;
}

bool MemTable::setRecNo(qsizetype n)
{
    if (!isActive() || n < 1 || n > m_rows.size())
        return false;
    // The post comes before the move because it sets the cursor itself. With an insert pending, n
    // therefore counts the new row too.
    if (m_state != State::Browse)
        post();
    m_current = n - 1;
    return true;
}

bool MemTable::insert()
{
    if (!isActive())
        return false;
    if (m_state != State::Browse)
        post();
    m_buffer = Row(m_fields.size());
    // With the cursor on record 3 the index is 2: the new row becomes record 3 and the old one
    // record 4.
    m_insertAt = m_current < 0 ? 0 : m_current;
    m_state = State::Insert;
    return true;
}

bool MemTable::edit()
{
    if (!isActive())
        return false;
    if (m_state == State::Insert || m_state == State::Edit)
        return true;
    if (m_current < 0)
        return insert();
    // The change is made on a copy, so cancel() only has to drop the buffer.
    m_buffer = m_rows.at(m_current);
    m_state = State::Edit;
    return true;
}

bool MemTable::post()
{
    switch (m_state) {
    case State::Inactive:
        return false;
    case State::Browse:
        return true;
    case State::Insert:
        m_rows.insert(m_insertAt, m_buffer);
        m_current = m_insertAt;
        break;
    case State::Edit:
        m_rows[m_current] = m_buffer;
        break;
    }
    m_buffer.clear();
    m_state = State::Browse;
    return true;
}

void MemTable::cancel()
{
    if (m_state == State::Insert || m_state == State::Edit)
        m_state = State::Browse;
    m_buffer.clear();
}

bool MemTable::deleteRecord()
{
    if (!isActive() || m_current < 0)
        return false;
    cancel();
    m_rows.removeAt(m_current);
    // Deleting the last of three rows leaves the cursor at index 2 with two rows, so it steps back
    // to 1; deleting the only row gives -1, no current row.
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    return true;
}

// The pointer leads into the table's own storage, so it must be used before the table changes.
// Null means no such field or no row to read.
const QByteArray *MemTable::currentValue(qsizetype field) const
{
    if (field < 0 || field >= m_fields.size())
        return nullptr;
    if (m_state == State::Insert || m_state == State::Edit)
        return &m_buffer.at(field);
    if (m_state == State::Browse && m_current >= 0)
        return &m_rows.at(m_current).at(field);
    return nullptr;
}

bool MemTable::isNull(qsizetype field) const
{
    const QByteArray *value = currentValue(field);
    return !value || value->isNull();
}

QByteArray MemTable::memo(qsizetype field) const
{
    const QByteArray *value = currentValue(field);
    return value ? *value : QByteArray();
}

qint32 MemTable::integer(qsizetype field) const
{
    const QByteArray *value = currentValue(field);
    return value ? decodeInteger(*value) : 0;
}

bool MemTable::boolean(qsizetype field) const
{
    const QByteArray *value = currentValue(field);
    return value && decodeBoolean(*value);
}

bool MemTable::setValue(qsizetype field, const QByteArray &bytes)
{
    if ((m_state != State::Insert && m_state != State::Edit) || field < 0 ||
        field >= m_fields.size())
        return false;
    m_buffer[field] = bytes;
    return true;
}

bool MemTable::setMemo(qsizetype field, const QByteArray &bytes)
{
    // A memo of no bytes is stored like a missing value.
    return setValue(field, bytes.isEmpty() ? QByteArray() : bytes);
}

bool MemTable::setInteger(qsizetype field, qint32 value)
{
    return setValue(field, encodeInteger(value));
}

bool MemTable::setBoolean(qsizetype field, bool value)
{
    return setValue(field, encodeBoolean(value));
}

bool MemTable::setNull(qsizetype field)
{
    return setValue(field, QByteArray());
}

void MemTable::appendRow(Row row)
{
    // A short row is filled up with missing values and a long one cut, since currentValue()
    // indexes rows by field number without checking their length.
    row.resize(m_fields.size());
    m_rows.append(std::move(row));
    // The first row of an open, empty table becomes current; for a closed table setActive() places
    // the cursor.
    if (m_state == State::Browse && m_current < 0)
        m_current = 0;
}

QByteArray MemTable::encodeInteger(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray MemTable::encodeBoolean(bool value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian(quint16(value ? 1 : 0), bytes.data());
    return bytes;
}

qint32 MemTable::decodeInteger(QByteArrayView bytes)
{
    // A value of another length than 4 is taken as far as it goes, zero-extended.
    unsigned char buffer[4] = {0, 0, 0, 0};
    // Two bytes FF FF give 65535, not -1; of a longer value only the first four bytes count.
    if (!bytes.isEmpty())
        std::memcpy(buffer, bytes.data(), size_t(qMin<qsizetype>(bytes.size(), 4)));
    return qFromLittleEndian<qint32>(buffer);
}

bool MemTable::decodeBoolean(QByteArrayView bytes)
{
    // Either byte may carry the truth, so 00 01 reads as true; bytes after the second are ignored,
    // and no bytes read as false.
    const qsizetype n = qMin<qsizetype>(bytes.size(), 2);
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] != 0)
            return true;
    }
    return false;
}
