#include "app/app_session.h"
#include "collection/default_collection.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(VERSALO_TEST_DATA) + u"/collection/"_s + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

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
};

void TestAppSession::firstStart_installsTheDefaultsAndStartsFresh()
{
    QTemporaryDir dir;
    AppSession session(dir.path() + u"/versalo"_s);
    session.start();
    QVERIFY(session.dataFolder().isUsable());
    QCOMPARE(session.collection().titles(),
             (QStringList{DefaultCollection::welcomeTitle(), DefaultCollection::practiceTitle()}));
    QVERIFY(QFile::exists(session.dataFolder().settingsPath()));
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
    QCOMPARE(session.collection().count(), 2);
    QVERIFY(!session.hasSettingsToApply());
    QCOMPARE(session.loadedSettings(), Settings());
}

void TestAppSession::existingFiles_giveTheirSettingsOnce()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/versalo"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + u"/texts.dat"_s, fixture(u"three_texts.dat"_s));
    QVERIFY(SettingsStore::save(folder + u"/settings.dat"_s, customSettings()).ok());
    AppSession session(folder);
    session.start();
    QCOMPARE(session.collection().count(), 3);
    QVERIFY(session.hasSettingsToApply());
    QCOMPARE(session.loadedSettings(), customSettings());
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
    writeFile(folder + u"/texts.dat"_s, fixture(u"three_texts.dat"_s).left(50));
    QVERIFY(SettingsStore::save(folder + u"/settings.dat"_s, customSettings()).ok());
    AppSession session(folder);
    session.start();
    QVERIFY(session.hasSettingsToApply());
    const QStringList messages = session.takeStartMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(!messages.first().isEmpty());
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
    QCOMPARE(QFile(folder).size(), qint64(10));
}

QTEST_GUILESS_MAIN(TestAppSession)
#include "tst_app_session.moc"
