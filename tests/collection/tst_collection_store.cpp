/*
 * Runs the collection store and the data folder against real files, mostly in a fresh temporary
 * folder per test, and compares three views: what the store reports, what a second store reads
 * back, and the raw bytes on disk. Tests usually lay down a file with the static helpers, open a
 * store on it, change the list and then reopen the path to see what was really saved. Tests with a
 * _data twin run once per row of that table. Error codes, messages and flags such as
 * hasUnsavedChanges() are checked along with the contents, because a failed or refused save must
 * still keep the change in memory.
 */
#include "collection/collection_store.h"
#include "collection/data_folder.h"
#include "collection/default_collection.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include "collection_file.h"
#include "fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The collection on disk: first start, the list operations, failed saves and damaged files.
class TstCollectionStore : public QObject
{
    Q_OBJECT

private:
    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // look the same here. Tests that must tell them apart ask QFile::exists().
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opening with WriteOnly truncates, so earlier content is replaced as a whole. The file is
    // closed when the helper returns, and the bytes are then on disk for whatever opens the path
    // next. A failing QVERIFY leaves only this helper; the calling test runs on, though it is
    // marked as failed.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A store over a collection of the given titles, each text "text of <title>".
    static void makeCollection(const QString &path, const QStringList &titles)
    {
        QList<std::pair<QString, QString>> entries;
        for (const QString &title : titles)
            entries.append({title, u"text of "_s % title});
        QVERIFY(writeCollectionFile(path, entries).ok());
    }

    // Uses a store of its own, so the answer comes from the file and not from the memory of the
    // store under test. The result of open() is dropped: for a damaged file the caller gets the
    // titles that could still be read.
    static QStringList reloadedTitles(const QString &path)
    {
        CollectionStore store;
        store.open(path);
        return store.titles();
    }

    // The steps that save, for the cases of a failed save and the save after it.
    enum class Step { Add, Change, Remove, SaveUnsaved };

    // The positions are fixed, so what a step hits depends on the step before it. Change needs at
    // least two texts: after an Add to a, b, c, position 1 is the old "a", and the list becomes
    // new, B, b, c. Remove takes the first text each time.
    static FileResult apply(CollectionStore &store, Step step)
    {
        switch (step) {
        case Step::Add:
            return store.add(u"new"_s, u"typed"_s);
        case Step::Change:
            return store.change(1, u"B"_s, u"changed"_s);
        case Step::Remove:
            return store.remove({0});
        case Step::SaveUnsaved:
            break;
        }
        return store.saveUnsaved();
    }

private slots:
    void defaultCollection_isTwoPlainTexts()
    {
        // The expected head holds zero bytes, so its length of 39 has to be passed along; without
        // it the literal would end at its second byte.
        const QByteArray bytes = DefaultCollection::fileBytes();
        // version 3, title and text as memos, no field objects, two rows
        QCOMPARE(bytes.left(39), QByteArray("\x03\x00\x02\x00\x05\x00title\x10\x00\x00\x00\x00\x00"
                                            "\x00\x00\x04\x00text\x10\x00\x00\x00\x00\x00\x00\x00"
                                            "\x00\x00\x02\x00\x00\x00",
                                            39));
        // Reading the bytes and writing the table again must give the same bytes, so the built-in
        // file has exactly the form that TableFile itself writes.
        MemTable table;
        QVERIFY(TableFile::read(bytes, table).ok());
        QCOMPARE(TableFile::write(table), bytes);
        QCOMPARE(table.rows().at(0).at(0), DefaultCollection::welcomeTitle().toLatin1());
        QCOMPARE(table.rows().at(1).at(0), DefaultCollection::practiceTitle().toLatin1());

        const QByteArray welcome = DefaultCollection::welcomeText();
        const QByteArray practice = DefaultCollection::practiceText();
        QVERIFY2(welcome.size() > 1400 && welcome.size() < 1800,
                 QByteArray::number(welcome.size()));
        QVERIFY2(practice.size() > 400 && practice.size() < 600,
                 QByteArray::number(practice.size()));
        for (const QByteArray &text : {welcome, practice}) {
            // Where char is signed, bytes from 0x80 up are negative, so this one comparison rules
            // out both zero bytes and anything beyond ASCII.
            QVERIFY(std::all_of(text.begin(), text.end(), [](char c) { return c > 0; }));
            // Both counts are needed: the first finds a lone LF, the second a lone CR. For example
            // "a\r\nb\nc" has two LF but one CR LF and fails here.
            QCOMPARE(text.count("\n"), text.count("\r\n")); // CR LF only
            QCOMPARE(text.count("\r"), text.count("\r\n"));
            QVERIFY(!text.endsWith('\n'));
        }
        // The 39 bytes of the head, then two rows of two values, each taking four bytes besides
        // its content, then the contents themselves. The sum leaves no room for stray bytes at the
        // end.
        QCOMPARE(bytes.size(), 39 + 4 * 4 + welcome.size() + practice.size() +
                                   DefaultCollection::welcomeTitle().size() +
                                   DefaultCollection::practiceTitle().size());
        // The welcome names every key to try.
        for (const char *key : {"Press A", "Press F", "Press L", "Press C", "Press B", "Press S",
                                "Press E", "Left and Right", "Space", "Press M", "Enter", "F11"})
            QVERIFY2(welcome.toLower().contains(QByteArray(key).toLower()), key);
    }

    void firstStart_writesDefaultCollectionAndDropsSettings()
    {
        QTemporaryDir home;
        // QStandardPaths takes the data location from this variable on Linux. It must be set
        // before the path is asked for, or the test would work in the real data folder of whoever
        // runs it.
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString expected = home.path() % u"/versalo"_s;
        QCOMPARE(DataFolder::standardPath(), expected);

        DataFolder folder;
        QVERIFY(folder.prepare().ok());
        QVERIFY(QFileInfo(expected).isDir());
        QCOMPARE(folder.textsPath(), expected % u"/texts.dat"_s);
        QCOMPARE(folder.settingsPath(), expected % u"/settings.dat"_s);
        // Planted so that its removal can be seen: installing the default collection must also
        // drop settings left from before.
        writeFile(folder.settingsPath(), "old settings");

        // Starts with the opposite of the expected answer, so a call that never sets the flag is
        // noticed.
        bool installed = false;
        QVERIFY(folder.installDefaultCollection(&installed).ok());
        QVERIFY(installed);
        QCOMPARE(readFile(folder.textsPath()), DefaultCollection::fileBytes());
        QVERIFY(!QFile::exists(folder.settingsPath()));

        CollectionStore store;
        QVERIFY(store.open(folder.textsPath()).ok());
        QCOMPARE(store.titles(), (QStringList{DefaultCollection::welcomeTitle(),
                                              DefaultCollection::practiceTitle()}));
        QCOMPARE(store.text(1), QString::fromLatin1(DefaultCollection::practiceText()));
        qunsetenv("XDG_DATA_HOME");
    }

    void existingTextsFile_isNeverReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A file of zero bytes still counts as an existing texts file and must not be taken for a
        // first start.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("damaged") << Fixtures::bytes(u"collection/three_texts.dat"_s).left(50);
        QTest::newRow("valid") << Fixtures::bytes(u"collection/three_texts.dat"_s);
    }

    void existingTextsFile_isNeverReplaced()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        QVERIFY(folder.prepare().ok());
        writeFile(folder.textsPath(), bytes);
        writeFile(folder.settingsPath(), "kept");
        // Starts as true, so the false checked below must come from the call. The result is still
        // ok(): finding a file already there is no error.
        bool installed = true;
        QVERIFY(folder.installDefaultCollection(&installed).ok());
        QVERIFY(!installed);
        QCOMPARE(readFile(folder.textsPath()), bytes);
        QCOMPARE(readFile(folder.settingsPath()), QByteArray("kept"));
    }

    void dataFolder_createdWithMissingParents()
    {
        QTemporaryDir dir;
        DataFolder folder(dir.filePath(u"a/b/versalo"_s));
        QVERIFY(folder.prepare().ok());
        QVERIFY(folder.isUsable());
        QVERIFY(QFileInfo(dir.filePath(u"a/b/versalo"_s)).isDir());
    }

    void dataFolderThatCannotBeCreated_runsInMemory()
    {
        QTemporaryDir dir;
        // A plain file in the middle of the path makes creating the folder fail whatever rights
        // the user has, which removing write permission would not do for root.
        writeFile(dir.filePath(u"blocker"_s), "a file, not a folder");
        DataFolder folder(dir.filePath(u"blocker/versalo"_s));
        const FileResult result = folder.prepare();
        QCOMPARE(result.error(), FileResult::Error::FolderFailed);
        QVERIFY(result.message().contains(QDir::toNativeSeparators(folder.path())));
        // After a failed prepare() both paths are empty. That is what carries the failure on:
        // installDefaultCollection() succeeds without writing, and a store opened on the empty
        // path lives in memory only.
        QVERIFY(folder.textsPath().isEmpty());
        QVERIFY(folder.settingsPath().isEmpty());
        QVERIFY(folder.installDefaultCollection().ok());

        // With no file behind it the collection still works for this run.
        CollectionStore store;
        QVERIFY(store.open(folder.textsPath()).ok());
        QCOMPARE(store.count(), 0);
        QVERIFY(store.add(u"t"_s, u"x"_s).ok());
        QCOMPARE(store.titles(), QStringList{u"t"_s});
        QVERIFY(!store.hasUnsavedChanges()); // nothing to nag about at close either
        // The blocking file is still the only file in the folder, so the run in memory wrote
        // nothing beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"blocker"_s});
    }

    void add_becomesRecordOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        makeCollection(path, {u"a"_s, u"b"_s, u"c"_s});
        CollectionStore store;
        QVERIFY(store.open(path).ok());
        // The text has a CR LF inside, to show that line ends come back unchanged. The new text
        // takes position 0, the others move down by one, and the current position follows to the
        // new text.
        QVERIFY(store.add(u"new"_s, u"line 1\r\nline 2"_s).ok());
        QCOMPARE(store.titles(), (QStringList{u"new"_s, u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(store.currentPosition(), 0);
        QCOMPARE(reloadedTitles(path), store.titles());
        CollectionStore reloaded;
        reloaded.open(path);
        QCOMPARE(reloaded.text(0), u"line 1\r\nline 2"_s);
        QCOMPARE(reloaded.text(1), u"text of a"_s);
    }

    void addAll_putsTheLastFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        CollectionStore store;
        // Opening a path with no file behind it succeeds, and adding an empty list must not create
        // the file.
        QVERIFY(store.open(path).ok());
        QVERIFY(store.addAll({}).ok());
        QVERIFY(!QFile::exists(path));
        makeCollection(path, {u"a"_s});
        QVERIFY(store.open(path).ok());
        // The outcome is as if the texts were added one at a time, each in front: a, then x, a,
        // then y, x, a. So the last of the list ends up first.
        QVERIFY(store.addAll({{u"x"_s, u"text x"_s}, {u"y"_s, u"text y"_s}}).ok());
        QCOMPARE(store.titles(), (QStringList{u"y"_s, u"x"_s, u"a"_s}));
        QCOMPARE(reloadedTitles(path), store.titles());
        QCOMPARE(store.text(1), u"text x"_s);
    }

    void change_rewritesOnlyThatText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        makeCollection(path, {u"a"_s, u"b"_s, u"c"_s});
        CollectionStore store;
        store.open(path);
        QVERIFY(store.change(1, u"B"_s, u"new body"_s).ok());
        QCOMPARE(reloadedTitles(path), (QStringList{u"a"_s, u"B"_s, u"c"_s}));
        CollectionStore reloaded;
        reloaded.open(path);
        // Position 2 is checked as well as position 1, to show that the neighbour kept its text
        // when the file was written again.
        QCOMPARE(reloaded.text(1), u"new body"_s);
        QCOMPARE(reloaded.text(2), u"text of c"_s);
    }

    void removePositionsZeroAndTwoOfFive_leavesTwoFourFive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        makeCollection(path, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
        CollectionStore store;
        store.open(path);
        // Positions refer to the list as it was before the call. Removing one after the other
        // would take "1" and then, from 2, 3, 4, 5, the "4" at position 2 instead of "3". The
        // repeated 2 counts once, and 17 and -1, being out of range, are ignored.
        QVERIFY(store.remove({0, 2, 2, 17, -1}).ok());
        QCOMPARE(store.titles(), (QStringList{u"2"_s, u"4"_s, u"5"_s}));
        QCOMPARE(reloadedTitles(path), store.titles());
        QVERIFY(store.remove({0, 1, 2}).ok());
        QCOMPARE(store.count(), 0);
        // Removing the last texts leaves a file that holds an empty collection; the file itself is
        // not deleted.
        QCOMPARE(readFile(path), Fixtures::bytes(u"collection/empty_collection.dat"_s));
    }

    void textsKeepEveryCodeUnit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("accents") << u"caf\u00e9 \u00fcber"_s;
        // This character lies outside the 16-bit range, so the QString holds it as two code units
        // that must stay together and in order.
        QTest::newRow("pair") << QString::fromUtf16(u"smile \U0001F600 end");
        // Half a pair is not valid Unicode, and a plain toUtf8() would replace it. The row demands
        // that saving and loading keep it all the same.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u"x"_s;
    }

    void textsKeepEveryCodeUnit()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        CollectionStore store;
        store.open(path);
        // The same string goes in as title and as text, so both fields are put to the test.
        QVERIFY(store.add(text, text).ok());
        CollectionStore reloaded;
        QVERIFY(reloaded.open(path).ok());
        QCOMPARE(reloaded.title(0), text);
        QCOMPARE(reloaded.text(0), text);
    }

    void failedSave_keepsChangeUntilNextSave_data()
    {
        QTest::addColumn<Step>("failing");
        QTest::addColumn<Step>("next");
        QTest::addColumn<QStringList>("titles");
        // The titles are those after both steps, starting from a, b, c. The failed first step must
        // still count: "remove, then remove" goes from a, b, c to b, c in memory and then to c,
        // although the first removal never reached the disk.
        QTest::newRow("add, then saveUnsaved")
            << Step::Add << Step::SaveUnsaved << QStringList{u"new"_s, u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("add, then change")
            << Step::Add << Step::Change << QStringList{u"new"_s, u"B"_s, u"b"_s, u"c"_s};
        QTest::newRow("change, then add")
            << Step::Change << Step::Add << QStringList{u"new"_s, u"a"_s, u"B"_s, u"c"_s};
        QTest::newRow("remove, then remove") << Step::Remove << Step::Remove << QStringList{u"c"_s};
        QTest::newRow("remove, then saveUnsaved")
            << Step::Remove << Step::SaveUnsaved << QStringList{u"b"_s, u"c"_s};
    }

    void failedSave_keepsChangeUntilNextSave()
    {
        QFETCH(Step, failing);
        QFETCH(Step, next);
        QFETCH(QStringList, titles);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        makeCollection(path, {u"a"_s, u"b"_s, u"c"_s});
        const QByteArray before = readFile(path);
        CollectionStore store;
        store.open(path);
        QVERIFY(store.saveUnsaved().ok()); // nothing to do
        // Something that is not a file now stands where texts.dat was.
        QVERIFY(QFile::remove(path));
        // A folder of the same name makes the save fail with NotAPlainFile, and taking it away
        // later lets the next save through. The old file is gone by then, so the store must write
        // from memory.
        QVERIFY(QDir(dir.path()).mkdir(u"texts.dat"_s));

        const FileResult result = apply(store, failing);
        QCOMPARE(result.error(), FileResult::Error::NotAPlainFile);
        QVERIFY(result.message().contains(u"texts.dat"_s));
        QVERIFY(store.hasUnsavedChanges());
        // The change is already in memory although the save failed: from three texts an add gives
        // 4, a remove gives 2 and a change leaves 3.
        QCOMPARE(store.count(), failing == Step::Add ? 4 : failing == Step::Remove ? 2 : 3);
        // A second try fails in the same way and must not clear the mark for unsaved changes.
        QCOMPARE(store.saveUnsaved().error(), FileResult::Error::NotAPlainFile);
        QVERIFY(store.hasUnsavedChanges());

        // rmdir() removes only an empty folder, so its success also shows that the failed saves
        // left nothing inside.
        QVERIFY(QDir(dir.path()).rmdir(u"texts.dat"_s));
        QVERIFY(apply(store, next).ok());
        QVERIFY(!store.hasUnsavedChanges());
        QCOMPARE(store.titles(), titles);
        // The file holds the whole collection as it is in memory.
        MemTable reread;
        reread.setActive(true);
        QVERIFY(TableFile::load(path, reread).ok());
        // Whole rows are compared, texts included, where the titles alone could hide a text that
        // was not saved.
        QCOMPARE(reread.rows(), store.table().rows());
        QVERIFY(readFile(path) != before);
        if (failing == Step::Add)
            QCOMPARE(reread.rows().at(0).at(1), QByteArray("typed"));
    }

    void damagedFile_isCopiedAsideBeforeFirstWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FileResult::Error>("error");
        QTest::addColumn<QStringList>("readTitles");
        const QByteArray three = Fixtures::bytes(u"collection/three_texts.dat"_s);
        // The cut falls after "Th" in the title of the third row. The two rows before it are
        // complete and must still be offered.
        QTest::newRow("cut in the third row")
            << three.left(three.indexOf("Three") + 2) << FileResult::Error::Truncated
            << QStringList{u"One"_s, u"Two"_s};
        QTest::newRow("empty file")
            << QByteArray() << FileResult::Error::Truncated << QStringList();
        QTest::newRow("xml form") << QByteArray("<?xml version=\"1.0\"?>")
                                  << FileResult::Error::XmlForm << QStringList();
        QTest::newRow("settings file") << Fixtures::bytes(u"settings/first_close.dat"_s)
                                       << FileResult::Error::NotACollection << QStringList();
        // The head ends with the row count in four bytes, 02 00 00 00 at offsets 35 to 38. Setting
        // the first of them to 0 claims no rows while two follow; the store must report this and
        // still find both titles.
        QByteArray noRows = DefaultCollection::fileBytes();
        noRows[35] = 0;
        QTest::newRow("default collection, row count 0")
            << noRows << FileResult::Error::Malformed
            << QStringList{DefaultCollection::welcomeTitle(), DefaultCollection::practiceTitle()};
        QByteArray numberTitle = Fixtures::bytes(u"collection/three_texts.dat"_s);
        // Offset 11 is reached past four bytes of version and field count, two for the length of
        // the name and the five letters of "title". Only the declared type changes, not the
        // values, so all three titles can still be read.
        numberTitle[4 + 2 + 5] = char(MemTable::ftInteger); // the type of title
        QTest::newRow("titles stored as integers") << numberTitle << FileResult::Error::Malformed
                                                   << QStringList{u"One"_s, u"Two"_s, u"Three"_s};
    }

    void damagedFile_isCopiedAsideBeforeFirstWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(FileResult::Error, error);
        QFETCH(QStringList, readTitles);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        const QString copy = path % u".damaged"_s;
        // Kept byte for byte as the reference: the copy set aside must equal these bytes and not a
        // repaired form of them.
        writeFile(path, bytes);

        CollectionStore store;
        const FileResult opened = store.open(path);
        QCOMPARE(opened.error(), error);
        QVERIFY(store.isDamaged());
        QCOMPARE(store.damagedCopyPath(), copy);
        QVERIFY2(opened.message().contains(QDir::toNativeSeparators(copy)),
                 qPrintable(opened.message()));
        QCOMPARE(store.titles(), readTitles);
        QVERIFY(!QFile::exists(copy)); // nothing is written before a change

        // The first change triggers the save that sets the damaged file aside and then writes a
        // sound one. The titles that could be read follow the new one, and the store no longer
        // counts as damaged.
        QVERIFY(store.add(u"new"_s, u"x"_s).ok());
        QCOMPARE(readFile(copy), bytes);
        QCOMPARE(reloadedTitles(path), QStringList{u"new"_s} + readTitles);
        QVERIFY(!store.isDamaged());
        QVERIFY(store.add(u"newer"_s, u"y"_s).ok());
        // The second save must leave the copy alone. It still holds the original bytes and not the
        // file written by the first save.
        QCOMPARE(readFile(copy), bytes);
    }

    // What stands at texts.dat and is no plain file is never read, written through or replaced.
    void notAPlainFile_isLeftAloneAndReported_data()
    {
        QTest::addColumn<QString>("kind");
        // QFile::exists() follows links and answers false for this one, so that question alone
        // would mistake it for a missing file and let a save write through to the target.
        QTest::newRow("link to a missing file") << u"dangling"_s;
        QTest::newRow("link to itself") << u"loop"_s;
        // Opening a pipe for reading normally waits until someone writes to it, so code that
        // simply opened the path could hang here.
        QTest::newRow("pipe") << u"fifo"_s;
        QTest::newRow("folder") << u"folder"_s;
    }

    void notAPlainFile_isLeftAloneAndReported()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"versalo"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString texts = folder + u"/texts.dat"_s;
        const QString target = dir.filePath(u"elsewhere.dat"_s);
        if (kind == u"dangling")
            QVERIFY(QFile::link(target, texts));
        else if (kind == u"loop")
            QVERIFY(QFile::link(texts, texts));
        else if (kind == u"fifo")
            QCOMPARE(mkfifo(QFile::encodeName(texts).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(texts));
        // Settings that must survive: the cleanup that goes with a first start may not run when
        // something already stands at texts.dat.
        writeFile(folder + u"/settings.dat"_s, "old settings");

        DataFolder data(folder);
        QVERIFY(data.prepare().ok());
        bool installed = true;
        QVERIFY(data.installDefaultCollection(&installed).ok());
        QVERIFY(!installed);
        CollectionStore store;
        const FileResult opened = store.open(data.textsPath());
        QCOMPARE(opened.error(), FileResult::Error::NotAPlainFile);
        QVERIFY2(opened.message().contains(u"texts.dat"_s), qPrintable(opened.message()));
        QVERIFY(store.isReadOnly());
        // The add is refused on disk but kept in memory, which is why the store has unsaved
        // changes afterwards.
        QCOMPARE(store.add(u"t"_s, u"x"_s).error(), FileResult::Error::ReadOnly);
        QVERIFY(store.hasUnsavedChanges());

        // The target of the link must not have come into being, which would mean that something
        // was written through the link.
        QVERIFY(!QFile::exists(target));
        QCOMPARE(readFile(folder + u"/settings.dat"_s), QByteArray("old settings"));
        // QDir::System is needed because Qt lists pipes and broken links only with it. The list
        // comes sorted by name, so settings.dat stands first.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{u"settings.dat"_s, u"texts.dat"_s}));
    }

    // Another program (a second copy, a file-sync tool) saved texts.dat after this store read
    // it: the next save keeps every text of both sides and says so.
    void changedOnDisk_isMergedBeforeTheSave_data()
    {
        QTest::addColumn<bool>("sameSizeAndTime");
        QTest::newRow("other store saved") << false;
        QTest::newRow("changed in place, same size and time") << true;
    }

    void changedOnDisk_isMergedBeforeTheSave()
    {
        QFETCH(bool, sameSizeAndTime);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        makeCollection(path, {u"a"_s, u"b"_s, u"c"_s});
        CollectionStore mine;
        QVERIFY(mine.open(path).ok());

        // The replacement has the same length and the old modification time is put back below, so
        // neither size nor time gives the change away. Only a comparison of contents can find it.
        if (sameSizeAndTime) {
            const QDateTime modified = QFileInfo(path).lastModified();
            QByteArray bytes = readFile(path);
            bytes.replace("text of b", "text of B");
            writeFile(path, bytes);
            QFile file(path);
            // ReadWrite keeps the content, where WriteOnly alone would truncate the file.
            // setFileTime() needs the file to be open.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        } else {
            // The other store turns a, b, c into theirs, a, b, c and then removes position 3,
            // which is c by now.
            CollectionStore theirs;
            QVERIFY(theirs.open(path).ok());
            QVERIFY(theirs.add(u"theirs"_s, u"their text"_s).ok());
            QVERIFY(theirs.remove({3}).ok()); // c, which mine keeps
        }

        const FileResult saved = mine.change(0, u"a"_s, u"my change"_s);
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        // The save succeeds and still carries a message, so a caller that looks only at ok() would
        // miss the notice of the merge.
        QVERIFY(saved.message().contains(u"texts.dat"_s));
        // Texts found only on disk go to the end, and c stays although the other store removed it.
        // In the first case b is there twice, with "text of b" at position 1 and "text of B" at
        // position 3. The old text of a does not come back beside the changed one.
        const QStringList expected = sameSizeAndTime
                                         ? QStringList{u"a"_s, u"b"_s, u"c"_s, u"b"_s}
                                         : QStringList{u"a"_s, u"b"_s, u"c"_s, u"theirs"_s};
        QCOMPARE(mine.titles(), expected);
        QCOMPARE(mine.text(0), u"my change"_s);
        QCOMPARE(mine.text(3), sameSizeAndTime ? u"text of B"_s : u"their text"_s);
        QCOMPARE(reloadedTitles(path), expected);
        // Once merged, the next save has nothing more to say.
        const FileResult next = mine.add(u"d"_s, u"x"_s);
        QVERIFY(next.ok());
        QVERIFY(next.message().isEmpty());
    }

    // The start asks whether its first text is long before it decodes it.
    void isTextAtLeast_countsCodeUnits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("atLeast");
        const QByteArray six("\xFC\x80\x80\x80\x80\x80");
        QTest::newRow("ascii, one short") << QByteArray(9, 'a') << 10 << false;
        QTest::newRow("ascii, exactly") << QByteArray(10, 'a') << 10 << true;
        // Five characters in 15 bytes: enough bytes for 10, but too few code units, so the byte
        // count alone must not decide.
        QTest::newRow("three bytes a unit, short")
            << QByteArray("\xE2\x82\xAC").repeated(5) << 10 << false;
        QTest::newRow("three bytes a unit, enough")
            << QByteArray("\xE2\x82\xAC").repeated(10) << 10 << true;
        QTest::newRow("six bytes a unit, enough") << six.repeated(10) << 10 << true;
        QTest::newRow("six bytes a unit, one short") << six.repeated(10) << 11 << false;
        // Each of these characters becomes a pair in a QString, so five of them make 10 units.
        // Counting characters would give 5 and the wrong answer.
        QTest::newRow("two units of four bytes")
            << QByteArray("\xF0\x9F\x98\x80").repeated(5) << 10 << true;
        // The + binds tighter than <<, so the broken start of a sequence joins the nine letters
        // first. It counts as one unit, which makes 10.
        QTest::newRow("cut short at the end") << QByteArray(9, 'a') + "\xFC" << 10 << true;
    }

    void isTextAtLeast_countsCodeUnits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, size);
        QFETCH(bool, atLeast);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        // The row is built from raw bytes and saved through TableFile, so the byte sequences reach
        // the file as they are, without passing through add().
        MemTable table = CollectionStore::createTable();
        table.appendRow({"title", bytes});
        QVERIFY(TableFile::save(path, table).ok());
        CollectionStore store;
        QVERIFY(store.open(path).ok());
        QCOMPARE(store.isTextAtLeast(0, size), atLeast);
        // Decodes the same text in full and counts its units: the quick answer must agree with the
        // slow one.
        QCOMPARE(store.text(0).size() >= size, atLeast);
    }

    // The start reads texts.dat on a thread before the folder is locked and the default
    // collection written: whatever happened to the file since, the store opens what is there.
    void openFromAReading_takesTheFileAsItIsNow_data()
    {
        QTest::addColumn<QString>("since");
        QTest::newRow("unchanged") << u"unchanged"_s;
        QTest::newRow("written where there was none") << u"written"_s;
        QTest::newRow("saved by another store") << u"saved"_s;
        QTest::newRow("removed") << u"removed"_s;
        QTest::newRow("damaged") << u"damaged"_s;
    }

    void openFromAReading_takesTheFileAsItIsNow()
    {
        QFETCH(QString, since);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        if (since != u"written")
            makeCollection(path, {u"a"_s, u"b"_s});
        // The reading is taken here, before the file is changed, so in every row but "unchanged"
        // it is out of date by the time the store opens from it.
        CollectionStore::Reading reading = CollectionStore::read(path);
        if (since == u"written") {
            makeCollection(path, {u"new"_s});
        } else if (since == u"saved") {
            CollectionStore theirs;
            QVERIFY(theirs.open(path).ok());
            QVERIFY(theirs.add(u"theirs"_s, u"their text"_s).ok());
        } else if (since == u"removed") {
            QVERIFY(QFile::remove(path));
        } else if (since == u"damaged") {
            const QByteArray bytes = readFile(path);
            // Three bytes fewer cut the file off inside its last value, so the store must report
            // damage although the reading was taken from a sound file.
            writeFile(path, bytes.first(bytes.size() - 3));
        }

        CollectionStore store;
        const FileResult opened = store.open(std::move(reading));
        // A store opened straight from the path gives the expected result, message included. It
        // has to be opened before the add below changes the file.
        CollectionStore direct;
        const FileResult directly = direct.open(path);
        QCOMPARE(opened.ok(), directly.ok());
        QCOMPARE(opened.message(), directly.message());
        QCOMPARE(store.isDamaged(), since == u"damaged");
        QCOMPARE(store.titles(), direct.titles());
        QCOMPARE(store.text(0), direct.text(0));
        // The file as it was opened is what the next save compares with.
        if (!store.isDamaged()) {
            const FileResult saved = store.add(u"mine"_s, u"my text"_s);
            QVERIFY(saved.ok());
            // An empty message means that no merge took place. Had the store compared with the
            // outdated reading, it would have taken the file for changed by someone else.
            QVERIFY(saved.message().isEmpty());
        }
    }

    void readOnly_writesNothingAndKeepsTheChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        makeCollection(path, {u"a"_s});
        const QByteArray before = readFile(path);
        CollectionStore store;
        // The reason given here comes back as the message of each refused save. Opening still
        // reads the file, so the list can be used and changed in memory.
        store.setReadOnly(u"Open elsewhere."_s);
        QVERIFY(store.open(path).ok());
        const FileResult added = store.add(u"b"_s, u"x"_s);
        QCOMPARE(added.error(), FileResult::Error::ReadOnly);
        QCOMPARE(added.message(), u"Open elsewhere."_s);
        QCOMPARE(store.titles(), (QStringList{u"b"_s, u"a"_s}));
        QVERIFY(store.hasUnsavedChanges());
        QCOMPARE(readFile(path), before);
    }

    void damagedFile_neverOverwritesAnEarlierCopy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"texts.dat"_s);
        writeFile(path, "broken");
        writeFile(path % u".damaged"_s, "earlier copy");
        CollectionStore store;
        store.open(path);
        // The name is chosen on opening, but nothing is reserved on disk. The save has to look
        // again, which is why the broken bytes end up in the third name below.
        QCOMPARE(store.damagedCopyPath(), path % u".damaged.2"_s);
        // Another copy appears before the save: the next free name is taken.
        writeFile(path % u".damaged.2"_s, "second copy");
        QVERIFY(store.add(u"t"_s, u"x"_s).ok());
        QCOMPARE(readFile(path % u".damaged"_s), QByteArray("earlier copy"));
        QCOMPARE(readFile(path % u".damaged.2"_s), QByteArray("second copy"));
        QCOMPARE(readFile(path % u".damaged.3"_s), QByteArray("broken"));
    }
};

// Supplies main(), which runs each private slot as a test, with its _data slot first where there
// is one. The class is declared in a .cpp file, so the moc output must be included after it.
QTEST_MAIN(TstCollectionStore)
#include "tst_collection_store.moc"
