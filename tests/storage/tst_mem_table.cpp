/*
 * Exercises MemTable through its cursor and its edit cycle. Records are numbered from 1, and 0
 * means that there is no current row. A change begins with insert() or edit(), goes through the
 * setters into a pending row, and reaches the stored rows with post() or is dropped with cancel().
 * All this needs an active table, which is why lettersTable() opens the one it fills.
 */
#include "storage/mem_table.h"

#include <QTest>

// The cursor and editing rules the two stores build on.
class TstMemTable : public QObject
{
    Q_OBJECT

private:
    // The rows are appended while the table is closed. Opening it afterwards puts the cursor on
    // row 1, or on 0 when there are no letters.
    static MemTable lettersTable(const QList<QByteArray> &letters)
    {
        MemTable table;
        table.addField("name", MemTable::ftMemo);
        for (const QByteArray &letter : letters)
            table.appendRow({letter});
        table.setActive(true);
        return table;
    }

    // Reads the stored rows and not the cursor's view, so values that are not posted yet do not
    // show.
    static QList<QByteArray> names(const MemTable &table)
    {
        QList<QByteArray> list;
        for (const auto &row : table.rows())
            list.append(row.at(0));
        return list;
    }

private slots:
    void addField_acceptsOnlyKnownTypeCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        for (int code : {1, 3, 5, 16, 24, 25, 32, 35, 37})
            QTest::addRow("code %d", code) << code << true;
        // Most of these are direct neighbours of accepted codes, such as 23 and 26 around 24 and
        // 25, so a mere range check would not pass.
        for (int code : {0, 17, 23, 26, 31, 33, 36, 38, 255})
            QTest::addRow("code %d", code) << code << false;
    }

    void addField_acceptsOnlyKnownTypeCodes()
    {
        QFETCH(int, code);
        QFETCH(bool, accepted);
        MemTable table;
        QCOMPARE(table.addField("f", code), accepted);
        // A refused code must not leave a field behind.
        QCOMPARE(table.fieldCount(), accepted ? 1 : 0);
    }

    void fieldIndex_ignoresCase()
    {
        MemTable table;
        table.addField("title", MemTable::ftMemo);
        table.addField("Text", MemTable::ftMemo);
        QCOMPARE(table.fieldIndex("TITLE"), 0);
        QCOMPARE(table.fieldIndex("text"), 1);
        // A name has to match in full length: neither a beginning of "Text" nor a longer name
        // finds it.
        QCOMPARE(table.fieldIndex("tex"), -1);
        QCOMPARE(table.fieldIndex("texts"), -1);
    }

    void insertAtRecordOne_putsNewRowFirst()
    {
        MemTable table = lettersTable({"a", "b", "c"});
        QVERIFY(table.setRecNo(1));
        QVERIFY(table.insert());
        QVERIFY(table.setMemo(0, "new"));
        QCOMPARE(table.recordCount(), 3); // not counted before it is posted
        QVERIFY(table.post());
        QCOMPARE(names(table), (QList<QByteArray>{"new", "a", "b", "c"}));
        QCOMPARE(table.recNo(), 1);
    }

    void insert_goesBeforeCurrentRow()
    {
        MemTable table = lettersTable({"a", "b", "c"});
        table.setRecNo(3);
        table.insert();
        table.setMemo(0, "x");
        table.post();
        QCOMPARE(names(table), (QList<QByteArray>{"a", "b", "x", "c"}));
        // The new row takes number 3 and "c" becomes 4; the cursor stays with the new row.
        QCOMPARE(table.recNo(), 3);
    }

    void editOnEmptyTable_insertsTheOnlyRow()
    {
        MemTable table = lettersTable({});
        QCOMPARE(table.recNo(), 0);
        // With no row to change, edit() turns into an insert instead of failing.
        QVERIFY(table.edit());
        QCOMPARE(table.state(), MemTable::State::Insert);
        table.setMemo(0, "only");
        table.post();
        QCOMPARE(names(table), QList<QByteArray>{"only"});
        QCOMPARE(table.recNo(), 1);
    }

    void edit_changesCurrentRowOnlyWhenPosted()
    {
        MemTable table = lettersTable({"a", "b"});
        table.setRecNo(2);
        table.edit();
        table.setMemo(0, "B");
        // While editing, memo() shows the pending value and rows() still the stored one; cancel()
        // makes the two agree again.
        QCOMPARE(table.memo(0), QByteArray("B"));
        QCOMPARE(table.rows().at(1).at(0), QByteArray("b"));
        table.cancel();
        QCOMPARE(table.memo(0), QByteArray("b"));
        table.edit();
        table.setMemo(0, "B");
        table.post();
        QCOMPARE(names(table), (QList<QByteArray>{"a", "B"}));
    }

    void deleteRecord_movesLaterRowsUp()
    {
        MemTable table = lettersTable({"a", "b", "c"});
        // The cursor keeps its number when a row goes: after "b" is deleted, record 2 is "c".
        // Deleting that leaves record 1, then 0, and then there is nothing to delete.
        table.setRecNo(2);
        QVERIFY(table.deleteRecord());
        QCOMPARE(names(table), (QList<QByteArray>{"a", "c"}));
        QCOMPARE(table.memo(0), QByteArray("c"));
        QVERIFY(table.deleteRecord());
        QCOMPARE(table.recNo(), 1); // the last row went, the cursor steps back
        QVERIFY(table.deleteRecord());
        QCOMPARE(table.recNo(), 0);
        QVERIFY(!table.deleteRecord());
    }

    void closedTable_keepsRowsAndRefusesChanges()
    {
        MemTable table = lettersTable({"a", "b"});
        table.setRecNo(2);
        table.setActive(false);
        QCOMPARE(table.recordCount(), 2);
        // Closing takes away the cursor but not the rows, so the count stays 2.
        QCOMPARE(table.recNo(), 0);
        QVERIFY(!table.insert());
        QVERIFY(!table.edit());
        QVERIFY(!table.setRecNo(1));
        table.setActive(true);
        QCOMPARE(table.recNo(), 1); // opening puts the cursor on row 1
    }

    void setters_needInsertOrEdit()
    {
        MemTable table = lettersTable({"a"});
        QVERIFY(!table.setMemo(0, "x"));
        table.edit();
        // Field numbers start at 0, so with one field both 1 and -1 are out of range. The refusals
        // do not end the edit, as the next call shows.
        QVERIFY(!table.setMemo(1, "x"));
        QVERIFY(!table.setMemo(-1, "x"));
        QVERIFY(table.setMemo(0, "x"));
    }

    void missingValues_readAsZeroFalseAndEmpty()
    {
        MemTable table;
        table.addField("i", MemTable::ftInteger);
        table.addField("b", MemTable::ftBoolean);
        table.addField("m", MemTable::ftMemo);
        table.setActive(true);
        table.insert();
        table.setMemo(2, QByteArray()); // a memo of no bytes is no value
        table.post();
        for (int f = 0; f < 3; ++f)
            QVERIFY(table.isNull(f));
        QCOMPARE(table.integer(0), 0);
        QCOMPARE(table.boolean(1), false);
        QCOMPARE(table.memo(2), QByteArray());
    }

    void integersAndBooleans_useTheirStoredForm()
    {
        // As 32 bits the number is FF000005, stored lowest byte first: 05 00 00 FF. The length is
        // passed because the bytes contain zeros, at which a plain C string would end.
        QCOMPARE(MemTable::encodeInteger(-16777211), QByteArray("\x05\x00\x00\xFF", 4));
        QCOMPARE(MemTable::decodeInteger(QByteArray("\x05\x00\x00\xFF", 4)), -16777211);
        QCOMPARE(MemTable::encodeBoolean(true), QByteArray("\x01\x00", 2));
        QCOMPARE(MemTable::encodeBoolean(false), QByteArray("\x00\x00", 2));
        // True is written as 01 00, but on reading a set bit in either byte is enough.
        QVERIFY(MemTable::decodeBoolean(QByteArray("\xFF\xFF", 2)));
        QVERIFY(MemTable::decodeBoolean(QByteArray("\x00\x01", 2)));
        QVERIFY(!MemTable::decodeBoolean(QByteArray("\x00\x00", 2)));
    }
};

QTEST_MAIN(TstMemTable)
#include "tst_mem_table.moc"
