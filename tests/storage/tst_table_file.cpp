/*
 * Reads and writes the table format through TableFile and compares the outcome with fixture files,
 * hand-built bytes or the table that went in. A read reports its outcome in a FileResult and still
 * leaves the usable rows in the MemTable, so the tests on damaged input look at both. The small
 * helpers assemble a file piece by piece, which lets a test spoil exactly one length, count or
 * type. The later tests work on real files: reading in blocks, saving with too little room, and
 * paths that cannot be opened or written.
 */
#include "collection/collection_store.h"
#include "collection/default_collection.h"
#include "storage/data_file.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>

#include "support/file_size_limit.h"

#include "fixtures.h"

using namespace Qt::StringLiterals;

// The table file, read and written byte for byte, and every way a file can be wrong.
class TstTableFile : public QObject
{
    Q_OBJECT

private:
    // Gives the low byte first whatever the machine's own order. The buffer may start
    // uninitialized because the conversion fills both bytes.
    static QByteArray u16(quint16 v)
    {
        QByteArray b(2, Qt::Uninitialized);
        qToLittleEndian(v, b.data());
        return b;
    }

    static QByteArray u32(quint32 v)
    {
        QByteArray b(4, Qt::Uninitialized);
        qToLittleEndian(v, b.data());
        return b;
    }

    // A version 3 header with memo fields of the given names and the row count.
    static QByteArray header(const QList<QByteArray> &names, quint32 rowCount,
                             quint16 type = MemTable::ftMemo)
    {
        // The order is version, field count, the fields, the number of field objects and the row
        // count. A field takes ten bytes besides its name, so header({"title"}, 1) has 4 + 15 + 2
        // + 4 = 25 bytes. The values of the rows follow directly after it.
        QByteArray out = u16(3) + u16(quint16(names.size()));
        for (const QByteArray &name : names)
            out += u16(quint16(name.size())) + name + u16(type) + u16(0) + u32(0);
        return out + u16(0) + u32(rowCount);
    }

    // A value is its length in four bytes and then the bytes themselves. An empty value is
    // therefore just four zeros, which is also how a missing one looks.
    static QByteArray memoValue(const QByteArray &bytes)
    {
        return u32(quint32(bytes.size())) + bytes;
    }

private slots:
    // The fixtures hold one and the same table in different versions of the format, so a single
    // set of expectations serves them all.
    void readVersion_givesSameTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("version 0") << Fixtures::bytes(u"collection/version0.dat"_s);
        QTest::newRow("version 1, a field-object entry")
            << Fixtures::bytes(u"collection/version1.dat"_s);
        QTest::newRow("version 2") << Fixtures::bytes(u"collection/version2.dat"_s);
        QTest::newRow("version 3") << Fixtures::bytes(u"collection/version3.dat"_s);
        QByteArray later = Fixtures::bytes(u"collection/version3.dat"_s);
        // The version is stored low byte first, so changing the first byte turns 3 into 7.
        later[0] = 7; // read as version 3
        QTest::newRow("version 7") << later;
    }

    void readVersion_givesSameTable()
    {
        QFETCH(QByteArray, bytes);
        MemTable table;
        const FileResult result = TableFile::read(bytes, table);
        QVERIFY2(result.ok(), qPrintable(result.message()));

        QCOMPARE(table.fieldCount(), 3);
        QCOMPARE(table.fields().at(0), (MemTable::FieldDef{"title", MemTable::ftMemo, 0, 0}));
        QCOMPARE(table.fields().at(1), (MemTable::FieldDef{"count", MemTable::ftInteger, 0, 0}));
        QCOMPARE(table.fields().at(2), (MemTable::FieldDef{"flag", MemTable::ftBoolean, 0, 0}));
        QVERIFY(!table.isActive()); // loading keeps the table closed
        table.setActive(true);
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(table.memo(0), QByteArray("first"));
        QCOMPARE(table.integer(1), 42);
        QCOMPARE(table.boolean(2), true);
        table.setRecNo(2);
        QVERIFY(table.isNull(0));
        QCOMPARE(table.memo(0), QByteArray());
        QCOMPARE(table.integer(1), -7);
        QCOMPARE(table.boolean(2), true); // stored as FF FF

        // Written back as version 3, the word FF FF as it was.
        QCOMPARE(TableFile::write(table), Fixtures::bytes(u"collection/version3.dat"_s));
    }

    void loadAndSave_reproducesProgramFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("three texts") << Fixtures::path(u"collection/three_texts.dat"_s);
        QTest::newRow("empty collection") << Fixtures::path(u"collection/empty_collection.dat"_s);
        QTest::newRow("settings, no row") << Fixtures::path(u"settings/fresh.dat"_s);
        QTest::newRow("settings, one row") << Fixtures::path(u"settings/first_close.dat"_s);
    }

    void loadAndSave_reproducesProgramFiles()
    {
        QFETCH(QString, path);
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();

        QTemporaryDir dir;
        // Starts without fields: the field list has to come from the file as well as the rows.
        // Nothing is changed between load and save, so a difference in the copy would come from
        // reading or writing.
        MemTable table;
        QVERIFY(TableFile::load(path, table).ok());
        const QString copy = dir.filePath(u"copy.dat"_s);
        QVERIFY(TableFile::save(copy, table).ok());
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
    }

    void emptyCollection_is39Bytes()
    {
        const QByteArray bytes = TableFile::write(CollectionStore::createTable());
        // Two fields at ten bytes each and nine letters of names make 29; with 4 bytes before
        // them, 2 for the field objects and 4 for the row count this gives 39.
        QCOMPARE(bytes.size(), 39);
        QCOMPARE(bytes, Fixtures::bytes(u"collection/empty_collection.dat"_s));

        MemTable table;
        QVERIFY(TableFile::read(bytes, table).ok());
        QCOMPARE(table.fields(), CollectionStore::createTable().fields());
        QCOMPARE(table.recordCount(), 0);
    }

    void tableWithoutFields_writesRowCountZero()
    {
        MemTable table;
        // Ten bytes: the version, no fields, no field objects and a row count of four zero bytes.
        QCOMPARE(TableFile::write(table), u16(3) + u16(0) + u16(0) + u32(0));
    }

    void savedValues_takeTheirStoredForm()
    {
        MemTable table;
        table.addField("m", MemTable::ftMemo);
        table.addField("i", MemTable::ftInteger);
        table.addField("b", MemTable::ftBoolean);
        table.setActive(true);
        table.insert();
        table.setMemo(0, QByteArray(""));
        // The bit pattern FF000005 is -16777211 as a signed number and goes to the file as 05 00
        // 00 FF.
        table.setInteger(1, qint32(0xFF000005u));
        table.setBoolean(2, true);
        table.post();
        const QByteArray bytes = TableFile::write(table);
        // The end of the file: one row, a memo of length 0, an integer of four bytes and a boolean
        // of two, 01 00. The header before it is not compared here.
        const QByteArray rows = QByteArray(u32(1) + u32(0) + u32(4) +
                                           QByteArray("\x05\x00\x00\xFF", 4) + u32(2) + u16(1));
        QVERIFY(bytes.endsWith(rows));
    }

    void truncatedFile_keepsRowsReadSoFar()
    {
        const QByteArray whole = Fixtures::bytes(u"collection/three_texts.dat"_s);
        MemTable full;
        QVERIFY(TableFile::read(whole, full).ok());

        qsizetype previousCount = 0;
        // Tries each proper beginning of the file, from no bytes to all but the last. Wherever the
        // cut falls, the result must be Truncated with a message.
        for (qsizetype n = 0; n < whole.size(); ++n) {
            MemTable table;
            // Set before reading, to show that a read that fails leaves the table open if it was
            // open.
            table.setActive(true);
            const FileResult result = TableFile::read(whole.left(n), table);
            QCOMPARE(result.error(), FileResult::Error::Truncated);
            QVERIFY(!result.message().isEmpty());
            QVERIFY(table.isActive());
            // Rows only ever grow with the prefix; each is the full row or its first values.
            QVERIFY(table.recordCount() >= previousCount);
            previousCount = table.recordCount();
            for (qsizetype r = 0; r < table.recordCount(); ++r) {
                const auto &row = table.rows().at(r);
                const auto &fullRow = full.rows().at(r);
                const bool lastRow = r == table.recordCount() - 1;
                // A value is either whole or null, not a shortened text, and nulls that the full
                // file does not have may stand in the last row alone.
                for (qsizetype f = 0; f < row.size(); ++f)
                    QVERIFY(row.at(f) == fullRow.at(f) || (lastRow && row.at(f).isNull()));
            }
        }
        // With one byte missing, the third row is already there, though without its last value.
        QCOMPARE(previousCount, 3);

        // Cut right after the second row's title: that row stays with its title alone.
        const qsizetype afterTitle = whole.indexOf("Two") + 3;
        MemTable table;
        QCOMPARE(TableFile::read(whole.left(afterTitle), table).error(),
                 FileResult::Error::Truncated);
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(table.rows().at(1).at(0), QByteArray("Two"));
        QVERIFY(table.rows().at(1).at(1).isNull());
    }

    void badInput_givesClearErrorWithoutCrash_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FileResult::Error>("error");
        QTest::addColumn<int>("rows");

        using E = FileResult::Error;
        QTest::newRow("empty file") << QByteArray() << E::Truncated << 0;
        // The length promises 2147483647 bytes where three follow. It has to be held against what
        // is left of the file. No row appears, because a row needs at least one value that was
        // read whole.
        QTest::newRow("length beyond the file")
            << QByteArray(header({"title"}, 1) + u32(0x7FFFFFFF) + "abc") << E::Truncated << 0;
        // The same with the highest length, which would be -1 as a signed number; it must be
        // refused in the same way and not slip through as negative.
        QTest::newRow("length FFFFFFFF")
            << QByteArray(header({"title"}, 1) + u32(0xFFFFFFFF) + "abc") << E::Truncated << 0;
        QTest::newRow("name length beyond the file")
            << QByteArray(u16(3) + u16(1) + u16(60000) + "title") << E::Truncated << 0;
        // As a signed number the count is -5, and no row data follows.
        QTest::newRow("negative row count") << header({"title"}, quint32(-5)) << E::Malformed << 0;
        // The first row is complete and stays; the read ends where the bytes do, however many rows
        // are promised.
        QTest::newRow("absurd row count")
            << QByteArray(header({"title"}, 0x7FFFFFFF) + memoValue("one")) << E::Truncated << 1;
        // Rows without fields take up no bytes, so the end of the file would not stop a million of
        // them. The count itself has to be refused.
        QTest::newRow("rows without fields") << header({}, 1000000) << E::Malformed << 0;
        QTest::newRow("unsupported type code")
            << QByteArray(header({"title"}, 1, 99) + memoValue("x")) << E::UnsupportedType << 0;
        // The low byte of 0x0110 is 16, an accepted code, so the row is read normally.
        QTest::newRow("type code high byte ignored")
            << QByteArray(header({"title"}, 1, 0x0110) + memoValue("x")) << E::None << 1;
        QTest::newRow("field objects beyond the file")
            << QByteArray(u16(3) + u16(0) + u16(2) + u16(1) + "x") << E::Truncated << 0;
        // The form is recognized behind the three mark bytes, and the next row shows that capitals
        // make no difference.
        QTest::newRow("xml with byte-order mark")
            << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><DATAPACKET/>") << E::XmlForm << 0;
        QTest::newRow("xml without declaration mark") << QByteArray("<XmL>") << E::XmlForm << 0;
        // Not enough for XML, so the four bytes are taken as version and field count, and the file
        // ends there.
        QTest::newRow("not xml") << QByteArray("<abc") << E::Truncated << 0;
    }

    void badInput_givesClearErrorWithoutCrash()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(FileResult::Error, error);
        QFETCH(int, rows);
        MemTable table;
        table.setActive(true);
        const FileResult result = TableFile::read(bytes, table);
        QCOMPARE(result.error(), error);
        // A message has to be there exactly when there is an error, so callers can show it without
        // a fallback text.
        QCOMPARE(result.message().isEmpty(), error == FileResult::Error::None);
        QCOMPARE(table.recordCount(), rows);
        QVERIFY(table.isActive());
    }

    // Damage that every row survives: the file reads to the end, is reported, and writes back
    // as it came, so that a save can never silently drop or re-encode a value.
    void damageThatKeepsEveryRow_isReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");
        const QByteArray two = DefaultCollection::fileBytes();
        const auto withCount = [&two](quint32 count) {
            QByteArray bytes = two;
            // The row count stands at byte 35: 4 bytes for version and field count, 29 for two
            // fields with nine letters of names together, and 2 for the field objects. A default
            // collection with other field names would need another offset.
            bytes.replace(35, 4, u32(count));
            return bytes;
        };
        // The rows beyond the declared count must still be read, or the next save would drop them.
        QTest::newRow("row count 0 of 2") << withCount(0) << 2;
        QTest::newRow("row count 1 of 2") << withCount(1) << 2;
        QTest::newRow("row count -1") << withCount(quint32(-1)) << 2;
        QTest::newRow("bytes after the last row") << QByteArray(two + "xyz") << 2;
        // The third row has a whole title, then a length of 100 with three bytes behind it. It
        // stays with its title alone. The declared rows were all complete, so this counts as
        // Malformed and not as Truncated.
        QTest::newRow("a cut row after the last")
            << QByteArray(two + memoValue("third title") + u32(100) + "cut") << 3;
        QTest::newRow("bytes after a table of no fields") << QByteArray(header({}, 0) + "x") << 0;
        // Field names are compared without regard to case, so these two clash, yet both values of
        // the row are kept.
        QTest::newRow("a field named twice")
            << QByteArray(header({"title", "TITLE"}, 1) + memoValue("one") + memoValue("two")) << 1;
        // An integer normally has four bytes. The two found here must be kept as they are, neither
        // padded nor dropped.
        QByteArray oddInteger = u16(3) + u16(1) + u16(1) + "i" + u16(MemTable::ftInteger) + u16(0) +
                                u32(0) + u16(0) + u32(1) + u32(2) + "\x07\x01";
        QTest::newRow("integer of two bytes") << oddInteger << 1;
        // Six bytes where two are usual, with the only set bit in the last one. The length is
        // given because the zeros would end a C string at once.
        QByteArray longBoolean = u16(3) + u16(1) + u16(1) + "b" + u16(MemTable::ftBoolean) +
                                 u16(0) + u32(0) + u16(0) + u32(1) + u32(6) +
                                 QByteArray("\0\0\0\0\0\1", 6);
        QTest::newRow("boolean of six bytes") << longBoolean << 1;
        QTest::newRow("text stored as an integer")
            << QByteArray(header({"title"}, 1, MemTable::ftInteger) + memoValue("a long title"))
            << 1;
    }

    void damageThatKeepsEveryRow_isReported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        MemTable table;
        const FileResult result = TableFile::read(bytes, table, u"texts.dat"_s);
        QCOMPARE(result.error(), FileResult::Error::Malformed);
        QVERIFY2(result.message().contains(u"texts.dat"_s), qPrintable(result.message()));
        QCOMPARE(table.recordCount(), rows);
        // Every value is kept as its bytes; only the declared count is put right.
        for (const MemTable::Row &row : table.rows()) {
            // Looks each value up in the original bytes, so a converted or padded one would be
            // noticed.
            for (const QByteArray &value : row)
                QVERIFY(value.isEmpty() || bytes.contains(value));
        }
        MemTable again;
        // The result of this second read is not checked: a value of odd length is written as it
        // came and so is still reported. What counts is that the rows come back equal.
        TableFile::read(TableFile::write(table), again);
        QCOMPARE(again.rows(), table.rows());
    }

    void fileReadWhole_writesBackByteForByte()
    {
        const QByteArray two = DefaultCollection::fileBytes();
        MemTable table;
        QVERIFY(TableFile::read(two, table).ok());
        QCOMPARE(TableFile::write(table), two);
    }

    // Read from the file in blocks, every kind of file gives what its bytes give, whatever
    // the block size: the same table and result, and the file's bytes in order for its hash.
    void fileReadInBlocks_givesWhatItsBytesGive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("blockSize");
        QList<std::pair<const char *, QByteArray>> files{
            {"version 0", Fixtures::bytes(u"collection/version0.dat"_s)},
            {"version 1", Fixtures::bytes(u"collection/version1.dat"_s)},
            {"version 2", Fixtures::bytes(u"collection/version2.dat"_s)},
            {"default collection", DefaultCollection::fileBytes()},
            {"empty file", QByteArray()},
            {"xml", QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><DATAPACKET/>")},
            {"length beyond the file", header({"title"}, 1) + u32(0x7FFFFFFF) + "abc"},
            {"unsupported type code", header({"title"}, 1, 99) + memoValue("x")},
            {"field objects", u16(3) + u16(0) + u16(2) + u16(1) + "x" + QByteArray(6, 'o') +
                                  u16(2) + "yz" + QByteArray(6, 'p') + u32(0)},
            {"rows after the declared count",
             DefaultCollection::fileBytes() + memoValue("third") + u32(5) + "cut"},
        };
        QByteArray longTexts = header({"title", "text"}, 3);
        // The texts have 70000, 70999 and 71998 bytes, each longer than a block of 60000, so at
        // that size a value has to be gathered over several reads.
        for (int i = 0; i < 3; ++i)
            longTexts += memoValue("title " + QByteArray::number(i)) +
                         memoValue(QByteArray(70'000 + 999 * i, char('a' + i)));
        files.append({"long texts", longTexts});
        // Ends inside the third text, which leaves a long value unfinished at the end of the file.
        files.append({"long texts cut short", longTexts.left(longTexts.size() - 1000)});
        const QByteArray three = Fixtures::bytes(u"collection/three_texts.dat"_s);
        for (qsizetype n : {qsizetype(7), three.size() / 2, three.size() - 1, three.size()})
            files.append({"three texts", three.left(n)});
        for (const auto &[name, bytes] : std::as_const(files)) {
            // The small sizes make block edges fall inside lengths, names and values; the large
            // ones take a short file in one go.
            for (qsizetype blockSize : {TableFile::leastBlockSize, qsizetype(23), qsizetype(60'000),
                                        TableFile::defaultBlockSize}) {
                // The byte count belongs in the name because "three texts" occurs with several
                // lengths, which could not be told apart otherwise.
                QTest::addRow("%s, %lld bytes, blocks of %lld", name, qlonglong(bytes.size()),
                              qlonglong(blockSize))
                    << bytes << blockSize;
            }
        }
    }

    void fileReadInBlocks_givesWhatItsBytesGive()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, blockSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        QVERIFY(DataFile::save(path, bytes).ok());
        MemTable whole;
        whole.setActive(true);
        // The read from memory sets the standard. It is given the same path, so that the messages,
        // which name the file, can be compared too.
        const FileResult expected = TableFile::read(bytes, whole, path);

        QFile file;
        QVERIFY(DataFile::openToRead(path, file).ok());
        MemTable table;
        table.setActive(true);
        const TableFile::FileRead read = TableFile::read(file, table, path, blockSize);
        // This is separate from the result: a damaged file that could be read to its end has an
        // error in result but has not failed as a read.
        QVERIFY(!read.failed);
        QCOMPARE(read.result.error(), expected.error());
        QCOMPARE(read.result.message(), expected.message());
        QCOMPARE(table.fields(), whole.fields());
        QCOMPARE(table.rows(), whole.rows());
        QCOMPARE(table.isActive(), whole.isActive());
        QByteArray pieces;
        // The pieces have to be in file order and without gap or overlap, or a hash taken over
        // them would not be the hash of the file.
        for (const TableFile::Piece &piece : read.pieces)
            pieces += piece.bytes();
        QCOMPARE(pieces, bytes);
        QCOMPARE(read.size, bytes.size());
    }

    // A long value is read straight into its own storage after a short read of the bytes
    // before it, so that a collection of long texts is not made and touched once more in
    // blocks (which the hash keeps until it is taken).
    void fileReadInBlocks_longTextsPassThroughFewBlockBytes()
    {
        // The texts come to 600015 bytes, while all reads into blocks together must stay below one
        // default block.
        QByteArray bytes = header({"title", "text"}, 6);
        for (int i = 0; i < 6; ++i)
            bytes += memoValue("title") + memoValue(QByteArray(100'000 + i, char('a' + i)));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        QVERIFY(DataFile::save(path, bytes).ok());
        QFile file;
        QVERIFY(DataFile::openToRead(path, file).ok());
        MemTable table;
        const TableFile::FileRead read = TableFile::read(file, table, path);
        QVERIFY(read.result.ok());
        QCOMPARE(table.recordCount(), 6);
        qsizetype inBlocks = 0;
        for (const TableFile::Piece &piece : read.pieces) {
            const bool inValue = std::any_of(
                table.rows().cbegin(), table.rows().cend(), [&](const MemTable::Row &row) {
                    // Compares addresses, not contents. The piece and the table's value share one
                    // storage when the text was read straight into place; a copy would have the
                    // same bytes at another address and be counted as block bytes.
                    return row.at(1).constData() == piece.owner.constData();
                });
            if (!inValue)
                inBlocks += piece.size;
        }
        QVERIFY2(inBlocks < TableFile::defaultBlockSize,
                 qPrintable(u"%1 bytes read into blocks"_s.arg(inBlocks)));
    }

    void load_missingFileLeavesTableAlone()
    {
        MemTable table = CollectionStore::createTable();
        // This row is the witness: a load that cannot open its file must give up before it clears
        // the table.
        table.appendRow({"a", "b"});
        const FileResult result = TableFile::load(u"/nonexistent/texts.dat"_s, table);
        QCOMPARE(result.error(), FileResult::Error::OpenFailed);
        QVERIFY(result.message().contains(u"texts.dat"_s));
        QCOMPARE(table.recordCount(), 1);
    }

    // A file system that runs out of room part way: below 16 KB the bytes wait in QSaveFile's
    // buffer until the flush, above it they are written at once; neither may replace the file.
    void saveOnFullDisk_keepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("fits");
        // The text alone is larger than the limit in the first two rows; in the third, 10000 bytes
        // and the small header fit easily into 50000.
        QTest::newRow("10 KB, room for 4 KB") << 10'000 << 4'096 << false;
        QTest::newRow("40 KB, room for 20 KB") << 40'000 << 20'000 << false;
        QTest::newRow("10 KB, room enough") << 10'000 << 50'000 << true;
    }

    void saveOnFullDisk_keepsTheOldFile()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        QFETCH(bool, fits);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        const QByteArray old = Fixtures::bytes(u"collection/three_texts.dat"_s);
        // Saved before the limit applies, so that a complete old file is there to be lost.
        QVERIFY(DataFile::save(path, old).ok());

        MemTable table = CollectionStore::createTable();
        table.appendRow({"big", QByteArray(size, 'x')});
        // The limit covers just the save. The outcome comes back as a number, 1 for a save that
        // succeeded and 0 for one that did not.
        const int saved = runWithFileSizeLimit(rlim_t(limit), [&] {
            const FileResult result = TableFile::save(path, table);
            return result.ok();
        });
        QCOMPARE(saved, fits ? 1 : 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fits ? TableFile::write(table) : old);
        // Also after a failed save, no temporary file may be left beside the collection.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"texts.dat"_s});
    }

    void save_thatCannotBeWrittenReportsIt()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(u"file"_s);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // An ordinary file stands where the path needs a directory, so the save fails whatever
        // rights the user running the test has.
        const FileResult result =
            TableFile::save(blocker + u"/texts.dat"_s, CollectionStore::createTable());
        QCOMPARE(result.error(), FileResult::Error::WriteFailed);
        QVERIFY(result.message().contains(u"texts.dat"_s));
    }
};

QTEST_MAIN(TstTableFile)
#include "tst_table_file.moc"
