#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// An in-memory table: typed field definitions, an ordered list of rows whose values may be
// missing, and a cursor with 1-based record numbers. Both data files of the program are such
// tables, written whole and read whole by TableFile.
//
// Values are kept as they are stored in the file: an integer as its 4 little-endian bytes, a
// boolean as its 2-byte word, a memo as its bytes. A null QByteArray is "no value".
class MemTable final
{
public:
    // The type codes stored in the file; only these three are read and written as values.
    enum FieldType : quint16 {
        ftInteger = 3,
        ftBoolean = 5,
        ftMemo = 16,
    };

    struct FieldDef
    {
        QByteArray name;
        quint16 type = ftMemo;
        quint16 size = 0;
        qint32 precision = 0;

        friend bool operator==(const FieldDef &, const FieldDef &) = default;
    };

    using Row = QList<QByteArray>;

    enum class State { Inactive, Browse, Insert, Edit };

    // The type codes a table may hold: the program's three and the other kinds a table file
    // can name (their values are kept as raw bytes).
    static bool isSupportedType(int typeCode);

    // Refused (false) for a type code the table does not support or while rows exist.
    bool addField(QByteArrayView name, int typeCode, int size = 0, qint32 precision = 0);
    const QList<FieldDef> &fields() const { return m_fields; }
    qsizetype fieldCount() const { return m_fields.size(); }
    // The first field of that name, compared without regard to ASCII case; -1 when none.
    qsizetype fieldIndex(QByteArrayView name) const;

    // Removes every row and every field definition; the open/closed state stays.
    void clear();

    bool isActive() const { return m_state != State::Inactive; }
    // Opening fails (false) when a field has a type code the table does not support.
    // Opening puts the cursor on row 1; closing drops a pending insert or edit.
    bool setActive(bool active);
    State state() const { return m_state; }

    qsizetype recordCount() const { return m_rows.size(); }
    // 1-based; 0 when the table is closed or has no rows.
    qsizetype recNo() const;
    // Posts a pending insert or edit first. False when n is not a record number.
    bool setRecNo(qsizetype n);

    // The new row is placed before the current row when posted (the only row of an empty
    // table). False when the table is closed.
    bool insert();
    // On a table without rows this starts an insert instead.
    bool edit();
    bool post();
    void cancel();
    // Removes the current row; the rows after it move up by one record number.
    bool deleteRecord();

    // Values of the row under change, or else of the current row; no value (and no row)
    // reads as 0, false or the empty string.
    bool isNull(qsizetype field) const;
    QByteArray memo(qsizetype field) const;
    qint32 integer(qsizetype field) const;
    bool boolean(qsizetype field) const;
    // Only while inserting or editing; false otherwise or for a field out of range.
    bool setMemo(qsizetype field, const QByteArray &bytes);
    bool setInteger(qsizetype field, qint32 value);
    bool setBoolean(qsizetype field, bool value);
    bool setNull(qsizetype field);

    // Whole-table access for the file reader and writer.
    const QList<Row> &rows() const { return m_rows; }
    // The row must hold one value per field.
    void appendRow(Row row);

    static QByteArray encodeInteger(qint32 value);
    static QByteArray encodeBoolean(bool value);
    static qint32 decodeInteger(QByteArrayView bytes);
    static bool decodeBoolean(QByteArrayView bytes);

private:
    const QByteArray *currentValue(qsizetype field) const;
    bool setValue(qsizetype field, const QByteArray &bytes);

    QList<FieldDef> m_fields;
    QList<Row> m_rows;
    State m_state = State::Inactive;
    qsizetype m_current = -1; // 0-based; -1 without a current row
    qsizetype m_insertAt = 0;
    Row m_buffer; // the row being inserted or edited
};
