/*
 * Saves and loads the settings file in temporary folders and checks the bytes written, the values
 * read back, and the state and result that load reports. A typical case builds a file, passes it
 * through SettingsStore::load and compares the whole Settings with the values it should hold; byte
 * checks use stored fixtures. The sizes rest on one layout: 395 bytes of definitions, then a row
 * of 152 bytes when the window bounds are stored, 547 together. Each _data function feeds the test
 * of the same name, one run per row. The last cases check itemWithin and placedOnScreen, which
 * need no file.
 */
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/file_size_limit.h"

#include "fixtures.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Settings)

// settings.dat: its exact bytes, and the fallback of every field that is missing or wrong.
class TstSettingsStore : public QObject
{
    Q_OBJECT

private:
    // Gives an empty array when the file cannot be opened, so a missing file and an empty one look
    // alike to the caller.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What the first close after a fresh start stores, with the window at 100, 50.
    static Settings firstClose()
    {
        // Only the geometry differs from a default Settings, so a comparison with this value also
        // checks the initial values of the other fields.
        Settings s;
        s.geometry = QRect(100, 50, 800, 600);
        return s;
    }

    // Writes the bytes to a settings.dat of its own and loads that file, so a damaged or
    // hand-built table is read the way a real one is. The result of the load is dropped; a test
    // that needs the error writes its file itself. The folder is removed on return, and only the
    // settings and, if asked for, the state are passed on.
    static Settings loadBytes(const QByteArray &bytes, SettingsStore::State *state = nullptr)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        // Closing flushes the buffer of QFile. load opens the path by itself and could otherwise
        // find too few bytes.
        file.close();
        const auto loaded = SettingsStore::load(path);
        if (state)
            *state = loaded.state;
        return loaded.settings;
    }

private slots:
    // A missing file is no error: load creates it with the field definitions alone and reports
    // Fresh with default settings. The row of values comes with a save.
    void freshStart_writesDefinitionsWithoutRow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        const auto loaded = SettingsStore::load(path);
        QVERIFY(loaded.result.ok());
        QCOMPARE(loaded.state, SettingsStore::State::Fresh);
        QCOMPARE(loaded.settings, Settings());
        QCOMPARE(readFile(path).size(), 395);
        QCOMPARE(readFile(path), Fixtures::bytes(u"settings/fresh.dat"_s));
    }

    // The 152 bytes beyond the 395 of the definitions are the one row. In the colour check the
    // bytes 05 00 00 FF, read low byte first, are 0xFF000005, which is -16777211 as a signed
    // 32-bit number.
    void firstClose_writes547Bytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        QVERIFY(SettingsStore::save(path, firstClose()).ok());
        QCOMPARE(readFile(path).size(), 547);
        QCOMPARE(readFile(path), Fixtures::bytes(u"settings/first_close.dat"_s));
        // the system window colour is stored as a negative number
        QVERIFY(readFile(path).contains(QByteArray("\x05\x00\x00\xFF", 4)));
    }

    // Reads the fixture and not a file just saved, so a mistake made alike in save and load cannot
    // cancel itself out here.
    void load_readsTheRow()
    {
        const auto loaded = SettingsStore::load(Fixtures::path(u"settings/first_close.dat"_s));
        QVERIFY(loaded.result.ok());
        QCOMPARE(loaded.state, SettingsStore::State::Loaded);
        QCOMPARE(loaded.settings, firstClose());
    }

    // A field that save or load forgot would come back at its initial value, and the comparison of
    // the whole struct shows it wherever the value set here differs.
    void saveAndLoad_keepEveryValue()
    {
        Settings s;
        // The left edge is negative, as for a window partly off the screen. Loading keeps it as
        // stored; moving a window back into view is the work of placedOnScreen.
        s.geometry = QRect(-20, 30, 1024, 700);
        s.fontSize = 17;
        s.maximized = true;
        s.item = 4;
        s.bold = s.italic = s.showLine = s.showOnClick = s.uniform = true;
        s.lineNumbers = s.toolbar = s.hints = false;
        s.fontColor = 0x00336699;
        // As a signed 32-bit number this is -16777201, and the sign has to survive the file.
        s.backgroundColor = qint32(0xFF00000Fu);
        s.backgroundImageIndex = -1;
        s.currentLabel = 7;
        // Load keeps a position only from 1 up to trackMax, so 3 with a trackMax of 14 must come
        // back unchanged.
        s.trackPosition = 3;
        s.trackMax = 14;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        QVERIFY(SettingsStore::save(path, s).ok());
        const auto loaded = SettingsStore::load(path);
        QCOMPARE(loaded.state, SettingsStore::State::Loaded);
        QCOMPARE(loaded.settings, s);
    }

    // Without a geometry the four bounds of 4 bytes each take no room in the row, which leaves 547
    // - 16 = 531 bytes. On load they give no geometry at all, not a rectangle of zeros, while
    // maximized is kept.
    void closeWithoutGeometry_storesNoWindowBounds()
    {
        Settings s; // closed maximised after a fresh start
        s.maximized = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        QVERIFY(SettingsStore::save(path, s).ok());
        QCOMPARE(readFile(path).size(), 547 - 4 * 4);
        const auto loaded = SettingsStore::load(path);
        QVERIFY(!loaded.settings.geometry);
        QVERIFY(loaded.settings.maximized);
    }

    // Each row gives one field a bad value or drops it. Where a field has two limits, both sides
    // are tried: 0 and 9 for the label, 4 and 21 for the font size, -2 and 2 for the image index.
    // When remove is true the number in the value column plays no part.
    void outOfRangeOrMissing_fallsBackToInitial_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<qint32>("value"); // stored as an integer or, for booleans, a word
        QTest::addColumn<bool>("remove");  // leave the field out of the file instead

        QTest::newRow("currentlabel 0") << QByteArray("currentlabel") << 0 << false;
        QTest::newRow("currentlabel 9") << QByteArray("currentlabel") << 9 << false;
        QTest::newRow("fontsize 4") << QByteArray("fontsize") << 4 << false;
        QTest::newRow("fontsize 21") << QByteArray("fontsize") << 21 << false;
        // Only trackMax falls back here. The stored position of 4 is still expected, so it has to
        // fit the initial trackMax as well.
        QTest::newRow("trackmax 0") << QByteArray("trackmax") << 0 << false;
        // The row under test has a trackMax of 12, so 13 is the first position past it.
        QTest::newRow("trackposition above trackmax") << QByteArray("trackposition") << 13 << false;
        QTest::newRow("trackposition 0") << QByteArray("trackposition") << 0 << false;
        QTest::newRow("item negative") << QByteArray("item") << -1 << false;
        QTest::newRow("maximized 2") << QByteArray("maximized") << 2 << false;
        QTest::newRow("backgroundimageindex 2") << QByteArray("backgroundimageindex") << 2 << false;
        QTest::newRow("backgroundimageindex -2")
            << QByteArray("backgroundimageindex") << -2 << false;
        // One wrong bound costs the whole window rectangle, since three good numbers cannot place
        // a window without the fourth.
        QTest::newRow("width 0") << QByteArray("width") << 0 << false;
        QTest::newRow("width 2^31 - 1") << QByteArray("width") << 0x7FFFFFFF << false;
        // With the row's width of 700 the right edge lies past 2147483647, the largest signed
        // 32-bit number. A left edge that fits by itself can still give no usable rectangle.
        QTest::newRow("left 2^31 - 1") << QByteArray("left") << 0x7FFFFFFF << false;
        QTest::newRow("left -2^31") << QByteArray("left") << qint32(0x80000000u) << false;
        QTest::newRow("no currentlabel") << QByteArray("currentlabel") << 0 << true;
        QTest::newRow("no hints") << QByteArray("hints") << 0 << true;
        QTest::newRow("no linenumbers") << QByteArray("linenumbers") << 0 << true;
        QTest::newRow("no backgroundcolor") << QByteArray("backgroundcolor") << 0 << true;
        QTest::newRow("no left") << QByteArray("left") << 0 << true;
    }

    // Takes a good table from toTable, copies it field by field with the one change, and loads the
    // written bytes. The state must be Loaded in each run: one bad or missing field does not
    // discard the rest of the row.
    void outOfRangeOrMissing_fallsBackToInitial()
    {
        QFETCH(QByteArray, field);
        QFETCH(qint32, value);
        QFETCH(bool, remove);

        // The first close's row, all other fields at a value other than the initial one
        // where the field allows it, so that a fallback shows only where it belongs.
        Settings changed;
        changed.geometry = QRect(10, 20, 700, 650);
        changed.fontSize = 14;
        changed.currentLabel = 5;
        changed.trackMax = 12;
        changed.trackPosition = 4;
        changed.item = 2;
        changed.maximized = true;
        changed.backgroundImageIndex = 0;
        changed.hints = false;
        changed.lineNumbers = false;
        changed.backgroundColor = 0x00FFFFFF;
        const MemTable original = SettingsStore::toTable(changed);
        MemTable table;
        // Values belong to their fields by position. A removed field has to be skipped both here
        // and in the loop that fills the row, or the values after it would slide into the wrong
        // fields.
        for (qsizetype i = 0; i < original.fieldCount(); ++i) {
            const auto &def = original.fields().at(i);
            if (!(remove && def.name == field))
                table.addField(def.name, def.type);
        }
        MemTable::Row row;
        for (qsizetype i = 0; i < original.fieldCount(); ++i) {
            const auto &def = original.fields().at(i);
            if (remove && def.name == field)
                continue;
            // The encoded value goes into the row directly, past the Settings struct, which is how
            // a boolean field can come to hold 2.
            row.append(def.name == field ? MemTable::encodeInteger(value)
                                         : original.rows().at(0).at(i));
        }
        table.appendRow(row);

        SettingsStore::State state;
        const Settings loaded = loadBytes(TableFile::write(table), &state);
        QCOMPARE(state, SettingsStore::State::Loaded);

        // Starts from the changed values and resets only the field under test. The comparison
        // therefore fails if the bad value is kept, and also if a neighbouring field is reset
        // along with it.
        Settings expected = changed;
        const Settings initial;
        if (field == "currentlabel")
            expected.currentLabel = initial.currentLabel;
        else if (field == "fontsize")
            expected.fontSize = initial.fontSize;
        else if (field == "trackmax")
            expected.trackMax = initial.trackMax;
        else if (field == "trackposition")
            expected.trackPosition = initial.trackPosition;
        else if (field == "item")
            expected.item = initial.item;
        else if (field == "maximized")
            expected.maximized = initial.maximized;
        else if (field == "backgroundimageindex")
            expected.backgroundImageIndex = initial.backgroundImageIndex;
        else if (field == "width" || field == "left")
            expected.geometry = initial.geometry;
        else if (field == "hints")
            expected.hints = initial.hints;
        else if (field == "linenumbers")
            expected.lineNumbers = initial.lineNumbers;
        else if (field == "backgroundcolor")
            expected.backgroundColor = initial.backgroundColor;
        QCOMPARE(loaded, expected);
    }

    // A null is not the same as a stored false: lineNumbers goes back to its initial true, while
    // toolbar, stored as false, stays false.
    void nullBooleans_fallBackToInitial()
    {
        Settings changed;
        changed.lineNumbers = false;
        changed.toolbar = false;
        MemTable table = SettingsStore::toTable(changed);
        // The null goes in through the table's editing steps: make the table active, begin an
        // edit, change the field, post. The post comes last, before the table is written out.
        table.setActive(true);
        table.edit();
        table.setNull(table.fieldIndex("linenumbers"));
        table.post();
        const Settings loaded = loadBytes(TableFile::write(table));
        QCOMPARE(loaded.lineNumbers, true);
        QCOMPARE(loaded.toolbar, false);
    }

    // Only the file with definitions and no row reads without an error; it is what load itself
    // writes on a fresh start. The cut at 200 bytes falls inside the 395 of the definitions.
    void unusableFile_givesInitialSettings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readError");
        QTest::newRow("definitions, no row") << Fixtures::bytes(u"settings/fresh.dat"_s) << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("xml form") << QByteArray("<?xml version=\"1.0\"?>") << true;
        QTest::newRow("cut in the definitions")
            << Fixtures::bytes(u"settings/first_close.dat"_s).left(200) << true;
    }

    // All these files give Fresh and default settings, so only the result tells a broken file from
    // a new one. Unlike a missing file, which load creates, one that exists keeps its bytes even
    // when it cannot be read.
    void unusableFile_givesInitialSettings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readError);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const auto loaded = SettingsStore::load(path);
        QCOMPARE(loaded.state, SettingsStore::State::Fresh);
        QCOMPARE(loaded.settings, Settings());
        QCOMPARE(!loaded.result.ok(), readError);
        QCOMPARE(readFile(path), bytes); // left for the close to replace
    }

    // 395 + 4 * 8 + 2 = 429 bytes hold the definitions and 34 of the row's 152. Part of a row is
    // enough for Loaded. The window bounds must be among the values before the cut, because the
    // initial settings have no geometry to fall back to.
    void rowCutShort_keepsValuesReadSoFar()
    {
        const QByteArray whole = Fixtures::bytes(u"settings/first_close.dat"_s);
        SettingsStore::State state;
        const Settings loaded = loadBytes(whole.left(395 + 4 * 8 + 2), &state);
        QCOMPARE(state, SettingsStore::State::Loaded);
        QCOMPARE(loaded, firstClose()); // the values of the first close are the initial ones
    }

    // An empty path is no error on either side: load gives Fresh and save reports success, so a
    // caller without a settings file needs no special case.
    void emptyPath_keepsEverythingInMemory()
    {
        const auto loaded = SettingsStore::load(QString());
        QVERIFY(loaded.result.ok());
        QCOMPARE(loaded.state, SettingsStore::State::Fresh);
        QVERIFY(SettingsStore::save(QString(), Settings()).ok());
    }

    // A folder with the file's name stands in the way. This fails for root too, whom plain file
    // permissions would not stop.
    void failedSave_isReported()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"settings.dat"_s));
        const FileResult result = SettingsStore::save(dir.filePath(u"settings.dat"_s), Settings());
        QCOMPARE(result.error(), FileResult::Error::NotAPlainFile);
        QVERIFY(result.message().contains(u"not an ordinary file"_s));
    }

    // The old file has to survive a write that breaks off, so its bytes are taken before and
    // compared after. The limit of 300 is below even the 395 bytes of definitions, so the new
    // content cannot be complete.
    void saveOnFullDisk_keepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        QVERIFY(SettingsStore::save(path, Settings()).ok());
        const QByteArray before = readFile(path);
        Settings changed;
        changed.fontSize = 16;
        // Room for the first 300 of its 547 bytes.
        QCOMPARE(runWithFileSizeLimit(300, [&] { return SettingsStore::save(path, changed).ok(); }),
                 0);
        QCOMPARE(readFile(path), before);
    }

    // A file that reads but is not what the program writes: reported, the values that fit
    // kept, the file copied aside before the close writes over it.
    void damagedFile_isReportedAndCopiedAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fontSize");
        const QByteArray whole = Fixtures::bytes(u"settings/first_close.dat"_s);
        MemTable twoRows;
        TableFile::read(whole, twoRows);
        // Both rows are equal, so the font size is 10 whichever one is read; what gets reported is
        // that there is a second row.
        twoRows.appendRow(twoRows.rows().constFirst());
        QTest::newRow("two rows") << TableFile::write(twoRows) << 10;
        MemTable memoFont;
        const MemTable definitions = SettingsStore::createTable();
        // The fields keep their order because the row below is copied by position. Only fontsize
        // gets another type, and since its text is no number, the initial 10 is expected.
        for (const MemTable::FieldDef &field : definitions.fields())
            memoFont.addField(field.name, field.name == "fontsize" ? 16 : field.type);
        MemTable::Row row = twoRows.rows().constFirst();
        row[memoFont.fieldIndex("fontsize")] = "twelve";
        memoFont.appendRow(row);
        QTest::newRow("font size stored as text") << TableFile::write(memoFont) << 10;
        QByteArray counted = whole;
        // The count fills bytes 391 to 394, the last of the definitions. Its first byte becomes 0
        // while the row's own bytes still follow, and the state expected is still Loaded.
        counted[395 - 4] = 0; // the row count
        QTest::newRow("row count 0, one row") << counted << 10;
    }

    // The copy is made by load and not by a later save, so the .damaged file is compared straight
    // after loading. The state is Loaded although the result is an error; a caller has to look at
    // both.
    void damagedFile_isReportedAndCopiedAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fontSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.dat"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const auto loaded = SettingsStore::load(path);
        QCOMPARE(loaded.result.error(), FileResult::Error::Malformed);
        QVERIFY2(loaded.result.message().contains(u"settings.dat.damaged"_s),
                 qPrintable(loaded.result.message()));
        QCOMPARE(loaded.state, SettingsStore::State::Loaded);
        QCOMPARE(loaded.settings.fontSize, fontSize);
        QCOMPARE(readFile(path + u".damaged"_s), bytes);
    }

    // An index is kept from 0 to count - 1: with 3 items, 2 stays and 3 becomes 0. An empty list
    // gives 0 as well, so the result is an index only if the count is above zero.
    void itemWithin_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << 2 << 3 << 2;
        QTest::newRow("at the end") << 3 << 3 << 0;
        QTest::newRow("empty list") << 0 << 0 << 0;
        QTest::newRow("negative") << -1 << 3 << 0;
    }

    void itemWithin()
    {
        QFETCH(int, item);
        QFETCH(int, count);
        QFETCH(int, expected);
        Settings s;
        s.item = item;
        QCOMPARE(s.itemWithin(count), expected);
    }

    // The screens cover 0 to 1919 and 1920 to 2943 across. A window goes to the screen that shows
    // most of it and is shifted until it is wholly inside. At 1800 with a width of 800 it has 120
    // pixels on the first and 680 on the second, so it moves to 1920.
    void placedOnScreen_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("placed"); // null: start centred
        QTest::newRow("on the first screen")
            << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        QTest::newRow("on the second screen")
            << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
        QTest::newRow("mostly off to the left")
            << QRect(-700, 100, 800, 600) << QRect(0, 100, 800, 600);
        QTest::newRow("a sliver left") << QRect(-790, 100, 800, 600) << QRect(0, 100, 800, 600);
        QTest::newRow("across both, mostly the second")
            << QRect(1800, 100, 800, 600) << QRect(1920, 100, 800, 600);
        // The corner is set back by the window's size: 1920 - 800 = 1120 and 1080 - 600 = 480. The
        // second screen is 768 high and ends above the window's top at 900, so it plays no part.
        QTest::newRow("past the bottom right")
            << QRect(1500, 900, 800, 600) << QRect(1120, 480, 800, 600);
        // No shift can make this one fit, so its size is cut to that of the screen.
        QTest::newRow("wider and taller than the screen")
            << QRect(-5, -5, 30000, 30000) << QRect(0, 0, 1920, 1080);
        // Top -600 and height 600 end exactly at 0. Meeting the edge of a screen does not count as
        // being on it.
        QTest::newRow("above every screen") << QRect(100, -600, 800, 600) << QRect();
        QTest::newRow("beyond the second screen") << QRect(3000, 100, 800, 600) << QRect();
        QTest::newRow("no size") << QRect(100, 100, 0, 0) << QRect();
    }

    void placedOnScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, placed);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1024, 768)};
        // No value and an empty QRect are the same to this comparison, which lets one column hold
        // both outcomes. With no screens at all, no window gets a place, whatever its rectangle.
        QCOMPARE(Settings::placedOnScreen(window, screens).value_or(QRect()), placed);
        QVERIFY(!Settings::placedOnScreen(window, {}));
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(TstSettingsStore)
#include "tst_settings_store.moc"
