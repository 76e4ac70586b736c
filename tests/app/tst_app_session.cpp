/*
 * Checks what a session offers after start() on folders that are new, filled, damaged, blocked or
 * already in use. The tests work inside temporary directories and look at the settings to apply,
 * the collection, the start messages and the files on disk. Sessions on the same folder compete
 * for one lock that lasts as long as the session holding it, so the order in which sessions are
 * made and destroyed is part of the tests on second copies and on locking ahead.
 */
#include "app/app_session.h"
#include "collection/default_collection.h"
#include "settings/settings_store.h"

#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Creates or overwrites the file; the folder must exist already. By default a failed check returns
// from this helper only, so the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// One fixed set of values that tests save and later compare with what a session loaded. The font
// size of 14 is repeated as a plain number in secondCopy_asksAndThenWritesNothing(), so the two
// must change together.
Settings customSettings()
{
    Settings settings;
    settings.fontSize = 14;
    settings.item = 2;
    settings.currentLabel = 5;
    return settings;
}

} // namespace

// The start of a run as the window sees it: which settings to apply, which collection, and
// what to tell the user.
class TestAppSession : public QObject
{
    Q_OBJECT

private slots:
    void firstStart_installsTheDefaultsAndStartsFresh();
    void newCollection_dropsTheOldSettingsBeforeTheyAreRead();
    void existingFiles_giveTheirSettingsOnce();
    void damagedCollection_isToldOnceAndTheSettingsStillApply();
    void unusableFolder_startsInMemory();
    void secondCopy_asksAndThenWritesNothing_data();
    void secondCopy_asksAndThenWritesNothing();
    void unreadableSettings_areToldOnce();
    void lockAhead_holdsTheFolderForItsSessionOnly_data();
    void lockAhead_holdsTheFolderForItsSessionOnly();
};

void TestAppSession::firstStart_installsTheDefaultsAndStartsFresh()
{
    QTemporaryDir dir;
    // The folder is not made beforehand: start() has to create it and fill it.
    AppSession session(dir.path() + u"/versalo"_s);
    session.start();
    QVERIFY(session.dataFolder().isUsable());
    QCOMPARE(session.collection().titles(),
             (QStringList{DefaultCollection::welcomeTitle(), DefaultCollection::practiceTitle()}));
    QVERIFY(QFile::exists(session.dataFolder().settingsPath()));
    // A settings file exists by now, yet a fresh start must offer nothing to apply, so the file's
    // presence alone is not the sign.
    QVERIFY(!session.hasSettingsToApply());
    QCOMPARE(session.loadedSettings(), Settings());
    QVERIFY(session.takeStartMessages().isEmpty());
}

void TestAppSession::newCollection_dropsTheOldSettingsBeforeTheyAreRead()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/versalo"_s;
    QVERIFY(QDir().mkpath(folder));
    // Settings of a collection that is gone: they must not meet the new default collection.
    QVERIFY(SettingsStore::save(folder + u"/settings.dat"_s, customSettings()).ok());
    AppSession session(folder);
    session.start();
    // Without a texts.dat the session counts as new and gets the two default texts, although the
    // folder and a valid settings file were there before.
    QCOMPARE(session.collection().count(), 2);
    QVERIFY(!session.hasSettingsToApply());
    QCOMPARE(session.loadedSettings(), Settings());
}

void TestAppSession::existingFiles_giveTheirSettingsOnce()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/versalo"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + u"/texts.dat"_s, Fixtures::bytes(u"collection/three_texts.dat"_s));
    QVERIFY(SettingsStore::save(folder + u"/settings.dat"_s, customSettings()).ok());
    AppSession session(folder);
    session.start();
    QCOMPARE(session.collection().count(), 3);
    QVERIFY(session.hasSettingsToApply());
    QCOMPARE(session.loadedSettings(), customSettings());
    // Marking ends the offer to apply, but the loaded values are still needed afterwards as the
    // base of the next save.
    session.markSettingsApplied();
    QVERIFY(!session.hasSettingsToApply());
    // A save starts from what was loaded and lands where it was read.
    Settings changed = session.loadedSettings();
    changed.fontSize = 7;
    QVERIFY(session.saveSettings(changed).ok());
    QCOMPARE(SettingsStore::load(folder + u"/settings.dat"_s).settings, changed);
}

void TestAppSession::damagedCollection_isToldOnceAndTheSettingsStillApply()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/versalo"_s;
    QVERIFY(QDir().mkpath(folder));
    // Only the first 50 bytes are written, which leaves the collection cut short, while the
    // settings beside it are whole and must still be offered.
    writeFile(folder + u"/texts.dat"_s, Fixtures::bytes(u"collection/three_texts.dat"_s).left(50));
    QVERIFY(SettingsStore::save(folder + u"/settings.dat"_s, customSettings()).ok());
    AppSession session(folder);
    session.start();
    QVERIFY(session.hasSettingsToApply());
    const QStringList messages = session.takeStartMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(!messages.first().isEmpty());
    // Taking the messages empties the list, so a second call must not repeat the warning.
    QVERIFY(session.takeStartMessages().isEmpty());
}

void TestAppSession::unusableFolder_startsInMemory()
{
    QTemporaryDir dir;
    // A file where the folder should be.
    const QString folder = dir.path() + u"/versalo"_s;
    writeFile(folder, "in the way");
    AppSession session(folder);
    session.start();
    QVERIFY(!session.dataFolder().isUsable());
    QCOMPARE(session.collection().count(), 0);
    QVERIFY(!session.hasSettingsToApply());
    QCOMPARE(session.takeStartMessages().size(), 1);
    // Nothing is written, and that is no failure.
    QVERIFY(session.saveSettings(customSettings()).ok());
    // The text in the way is 10 bytes long; another size would mean that the session had written
    // over the file.
    QCOMPARE(QFile(folder).size(), qint64(10));
    // A text added now lives only in memory, and the close must know that it goes with it.
    QVERIFY(session.isReadOnly());
    // The error tells that nothing reached the disk, not that the text was refused: the check
    // below expects it to count as an unsaved change.
    QCOMPARE(session.collection().add(u"t"_s, u"x"_s).error(), FileResult::Error::ReadOnly);
    QVERIFY(session.collection().hasUnsavedChanges());
}

void TestAppSession::secondCopy_asksAndThenWritesNothing_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("open read-only") << true;
    QTest::newRow("quit") << false;
}

void TestAppSession::secondCopy_asksAndThenWritesNothing()
{
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/versalo"_s;
    // Held in an optional so that the first session can be ended in the middle of the test, which
    // frees the folder for the third.
    std::optional<AppSession> first(std::in_place, folder);
    first->start([](const QString &) {
        // qFatal() aborts the whole test program, so a needless question cannot go unnoticed; the
        // return only satisfies the callback's type.
        qFatal("the first copy has nobody to ask about");
        return false;
    });
    QVERIFY(!first->isReadOnly());
    const QString textsPath = first->dataFolder().textsPath();
    const QByteArray texts = Fixtures::bytes(u"collection/three_texts.dat"_s);
    // Replaces the texts on disk while the first session is running, so the three texts the second
    // one shows must come from its own reading of the file.
    writeFile(textsPath, texts);
    QVERIFY(first->saveSettings(customSettings()).ok());
    QFile settings(first->dataFolder().settingsPath());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray settingsBytes = settings.readAll();

    QStringList asked;
    AppSession second(folder);
    second.start([&](const QString &path) {
        asked.append(path);
        return readOnly;
    });
    QCOMPARE(asked, QStringList{folder});
    // In the quit row only the chosen quit and the untouched files are checked; the comparisons of
    // both files below run for either answer.
    QCOMPARE(second.isQuitChosen(), !readOnly);
    if (readOnly) {
        QVERIFY(second.isReadOnly());
        QCOMPARE(second.collection().count(), 3);
        QCOMPARE(second.loadedSettings().fontSize, 14);
        QCOMPARE(second.collection().add(u"t"_s, u"x"_s).error(), FileResult::Error::ReadOnly);
        // Saving in a read-only session reports success, as in an unusable folder, and the
        // settings bytes must still be the old ones below.
        QVERIFY(second.saveSettings(Settings()).ok());
    }
    QFile textsFile(textsPath);
    QVERIFY(textsFile.open(QIODevice::ReadOnly));
    QCOMPARE(textsFile.readAll(), texts);
    settings.seek(0);
    QCOMPARE(settings.readAll(), settingsBytes);

    // Once the first copy has gone, the folder is free again.
    first.reset();
    // The second session is still alive here, so this also shows that a copy which was told the
    // folder is taken holds no lock of its own.
    AppSession third(folder);
    third.start([](const QString &) {
        qFatal("the folder is free again");
        return false;
    });
    QVERIFY(!third.isReadOnly());
}

void TestAppSession::unreadableSettings_areToldOnce()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/versalo"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + u"/texts.dat"_s, Fixtures::bytes(u"collection/three_texts.dat"_s));
    writeFile(folder + u"/settings.dat"_s, "not a table");
    AppSession session(folder);
    session.start();
    QVERIFY(!session.hasSettingsToApply());
    const QStringList messages = session.takeStartMessages();
    QCOMPARE(messages.size(), 1);
    // The message has to name the file concerned; the rest of its wording is free, and it is
    // printed if the check fails.
    QVERIFY2(messages.first().contains(u"settings.dat"_s), qPrintable(messages.first()));
    QVERIFY(session.takeStartMessages().isEmpty());
    // The damaged file is kept beside the new one the close writes.
    QFile copy(folder + u"/settings.dat.damaged"_s);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("not a table"));
}

void TestAppSession::lockAhead_holdsTheFolderForItsSessionOnly_data()
{
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<bool>("sessionOfAnotherFolder");
    // Expected outcomes: in the free folder the session asks nothing and the next copy is
    // read-only. In the held folder the session asks once, and both it and the next copy are
    // read-only. With another folder neither is, because the lock taken ahead has been let go.
    QTest::newRow("free folder") << false << false;
    QTest::newRow("folder held by another copy") << true << false;
    QTest::newRow("session of another folder") << false << true;
}

// The standard folder is locked on a thread before the window is made: its session holds the
// lock taken there, a folder held elsewhere still asks, and another folder's session lets the
// lock go.
void TestAppSession::lockAhead_holdsTheFolderForItsSessionOnly()
{
    QFETCH(bool, heldElsewhere);
    QFETCH(bool, sessionOfAnotherFolder);
    QTemporaryDir home;
    // Must be set before standardPath() is called, so that the test works in a temporary home and
    // not in the user's own data folder. The comparison below stops the test if the path does not
    // follow the variable.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QString folder = DataFolder::standardPath();
    QCOMPARE(folder, home.path() + u"/versalo"_s);
    QVERIFY(QDir().mkpath(folder));
    std::optional<AppSession> elsewhere;
    if (heldElsewhere) {
        elsewhere.emplace(folder);
        elsewhere->start();
        QVERIFY(!elsewhere->isReadOnly());
    }

    // Comes after the other copy has its lock and before the session is made. Called earlier, it
    // could take the lock itself and the held row would no longer test a folder held elsewhere.
    AppSession::readAhead();
    QTemporaryDir other;
    AppSession session(sessionOfAnotherFolder ? other.path() + u"/versalo"_s : folder);
    int asked = 0;
    session.start([&](const QString &) {
        ++asked;
        return true;
    });
    QCOMPARE(asked, heldElsewhere ? 1 : 0);
    QCOMPARE(session.isReadOnly(), heldElsewhere);

    // Whoever holds the standard folder now makes the next copy ask.
    AppSession next(folder);
    next.start([&](const QString &) {
        ++asked;
        return true;
    });
    // Both earlier sessions are still alive here, so the standard folder is free only if the lock
    // taken ahead was released for the session of another folder.
    QCOMPARE(next.isReadOnly(), !sessionOfAnotherFolder);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the test class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestAppSession)
#include "tst_app_session.moc"
