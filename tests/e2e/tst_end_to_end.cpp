// Runs the built program in a private X server and drives it with xdotool as a person would:
// a first start with an empty data folder, a few keys and a click on the close button, then a
// second start that must bring the same choices back; a recitation typed into the recite
// panel, its result read from the clipboard. The files it leaves behind are read with the
// program's own table reader.

#include "collection/default_collection.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <optional>

#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 800;
constexpr int windowWidth = 800;
constexpr int windowHeight = 600;
// Centre of the close button Image3 (at 759,40, 28 by 28 pixels), in window coordinates.
constexpr int closeButtonX = 759 + 14;
constexpr int closeButtonY = 40 + 14;

// Waits are generous: the sanitizer build starts several times slower.
constexpr int serverStartMs = 30'000;
constexpr int windowAppearMs = 60'000;
constexpr int programExitMs = 60'000;
constexpr int toolMs = 30'000;

// Stops and reaps a process on every way out of a test; asked politely first, so that the X
// server removes its socket and lock file.
void stopProcess(QProcess *process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(5'000)) {
        process->kill();
        process->waitForFinished(10'000);
    }
}

// Even when the test itself is killed (a crash, ctest's timeout), the X server and the program
// must not outlive it.
QProcess *newChildProcess()
{
    auto *process = new QProcess;
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    return process;
}

struct ProcessStopper
{
    void operator()(QProcess *process) const
    {
        stopProcess(process);
        delete process;
    }
};
using ProcessPtr = std::unique_ptr<QProcess, ProcessStopper>;

} // namespace

// Owns the X server and one run of the program at a time.
class TestEndToEnd final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void firstStart_choicesAreSavedAndRestored();
    void rehearsal_marksReachTheProgressFile();
    void recitingTheFirstStanza_missesTheLineLeftOut();

private:
    QProcessEnvironment childEnvironment() const;
    // Runs a tool against our X server to completion; nullopt (with a warning) when it fails
    // or hangs.
    std::optional<QString> runTool(const QString &tool, const QStringList &arguments) const;
    std::optional<QString> xdotool(const QStringList &arguments) const
    {
        return runTool(u"xdotool"_s, arguments);
    }
    bool startProgram();
    // The program's visible top-level window, polled for until it is mapped.
    QString waitForWindow();
    bool focusWindow(const QString &window);
    bool waitForExit();
    QString dataFolder() const { return m_dataHome->path() + u"/versalo"_s; }
    QString outputPath() const { return m_runtimeDir->path() + u"/program.log"_s; }
    void dumpProgramOutput();

    ProcessPtr m_server;
    ProcessPtr m_program;
    QString m_display;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<QTemporaryDir> m_runtimeDir;
};

void TestEndToEnd::initTestCase()
{
    m_runtimeDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtimeDir->isValid());
    QFile::setPermissions(m_runtimeDir->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // -displayfd lets the server pick a free display itself, so parallel runs never collide.
    m_server.reset(newChildProcess());
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s,
                                u"%1x%2x24"_s.arg(screenWidth).arg(screenHeight), u"-nolisten"_s,
                                u"tcp"_s, u"-noreset"_s});
    QVERIFY2(m_server->waitForStarted(serverStartMs),
             "Xvfb could not be started; scripts/setup.sh installs it (package xvfb)");
    QByteArray announced;
    const QDeadlineTimer deadline(serverStartMs);
    while (!announced.contains('\n') && !deadline.hasExpired() &&
           m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(200);
        announced += m_server->readAllStandardOutput();
    }
    bool ok = false;
    const int number = announced.trimmed().toInt(&ok);
    QVERIFY2(ok, qPrintable(u"Xvfb announced no display: "_s +
                            QString::fromLocal8Bit(m_server->readAllStandardError())));
    m_display = u":%1"_s.arg(number);

    const auto version = xdotool({u"version"_s});
    QVERIFY2(version, "xdotool is missing; scripts/setup.sh installs it");
}

void TestEndToEnd::cleanupTestCase()
{
    m_program.reset();
    m_server.reset();
}

void TestEndToEnd::cleanup()
{
    if (QTest::currentTestFailed())
        dumpProgramOutput();
    m_program.reset();
}

QProcessEnvironment TestEndToEnd::childEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test itself runs offscreen; the program must talk to our X server.
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, m_display);
    env.insert(u"XDG_RUNTIME_DIR"_s, m_runtimeDir->path());
    // No session bus runs here, and without an address libdbus forks to launch one while the
    // program's threads are busy; under the address sanitizer that child can hang for good in
    // the sanitizer's own allocator. A bus that is plainly not there is given up at once.
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s,
               u"unix:path="_s + m_runtimeDir->filePath(u"no-bus"_s));
    if (m_dataHome)
        env.insert(u"XDG_DATA_HOME"_s, m_dataHome->path());
    return env;
}

std::optional<QString> TestEndToEnd::runTool(const QString &program,
                                             const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(childEnvironment());
    tool.start(program, arguments);
    if (!tool.waitForStarted(toolMs) || !tool.waitForFinished(toolMs)) {
        qWarning() << program << arguments << "did not finish";
        stopProcess(&tool);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

bool TestEndToEnd::startProgram()
{
    m_program.reset(newChildProcess());
    m_program->setProcessEnvironment(childEnvironment());
    // A file never fills up and blocks the program while the test runs xdotool.
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    m_program->setStandardOutputFile(outputPath());
    m_program->start(QStringLiteral(VERSALO_PROGRAM), {});
    return m_program->waitForStarted(toolMs);
}

QString TestEndToEnd::waitForWindow()
{
    const QString pid = QString::number(m_program->processId());
    const QDeadlineTimer deadline(windowAppearMs);
    while (!deadline.hasExpired() && m_program->state() == QProcess::Running) {
        // Qt keeps hidden helper windows too; only the mapped one of our process counts.
        const auto found = xdotool({u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s, pid,
                                    u"--name"_s, u"Versalo"_s});
        if (found && !found->isEmpty())
            return found->split(u'\n').constFirst().trimmed();
        m_program->waitForFinished(250);
    }
    return {};
}

bool TestEndToEnd::focusWindow(const QString &window)
{
    // There is no window manager, so nobody else gives the window the keyboard.
    if (!xdotool({u"mousemove"_s, u"--window"_s, window, u"400"_s, u"300"_s}))
        return false;
    const QDeadlineTimer deadline(toolMs);
    while (!deadline.hasExpired()) {
        xdotool({u"windowfocus"_s, u"--sync"_s, window});
        if (xdotool({u"getwindowfocus"_s}) == window)
            return true;
        QThread::msleep(200);
    }
    return false;
}

bool TestEndToEnd::waitForExit()
{
    if (!m_program->waitForFinished(programExitMs))
        return false;
    return m_program->exitStatus() == QProcess::NormalExit && m_program->exitCode() == 0;
}

void TestEndToEnd::dumpProgramOutput()
{
    QFile output(outputPath());
    if (output.open(QIODevice::ReadOnly))
        qWarning().noquote() << "program output:\n" << QString::fromLocal8Bit(output.readAll());
}

namespace {

// The values of the settings row that the test drives.
struct DrivenSettings
{
    qsizetype rows = 0;
    qint32 currentLabel = 0;
    qint32 trackPosition = 0;
    bool toolbar = true;
};

std::optional<DrivenSettings> readSettings(const QString &path)
{
    MemTable table;
    const FileResult result = TableFile::load(path, table);
    if (!result.ok()) {
        qWarning().noquote() << path << result.message();
        return std::nullopt;
    }
    const qsizetype mode = table.fieldIndex("currentlabel");
    const qsizetype amount = table.fieldIndex("trackposition");
    const qsizetype toolbar = table.fieldIndex("toolbar");
    if (table.fieldCount() != 21 || mode < 0 || amount < 0 || toolbar < 0) {
        qWarning() << path << "lacks the settings fields";
        return std::nullopt;
    }
    table.setActive(true);
    return DrivenSettings{table.recordCount(), table.integer(mode), table.integer(amount),
                          table.boolean(toolbar)};
}

} // namespace

void TestEndToEnd::firstStart_choicesAreSavedAndRestored()
{
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());

    // First start: the default collection, the window centred, then Cover text, amount 1 + 2,
    // the bottom bar hidden, and a click on the close button.
    QVERIFY(startProgram());
    QString window = waitForWindow();
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    const auto geometry = xdotool({u"getwindowgeometry"_s, window});
    QVERIFY(geometry);
    QVERIFY2(geometry->contains(u"Geometry: %1x%2"_s.arg(windowWidth).arg(windowHeight)),
             qPrintable(*geometry));
    QVERIFY2(geometry->contains(u"Position: %1,%2"_s.arg((screenWidth - windowWidth) / 2)
                                    .arg((screenHeight - windowHeight) / 2)),
             qPrintable(*geometry));
    QVERIFY(focusWindow(window));
    QVERIFY(
        xdotool({u"key"_s, u"--delay"_s, u"150"_s, u"c"_s, u"Right"_s, u"Right"_s, u"Return"_s}));
    QVERIFY(xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(closeButtonX),
                     QString::number(closeButtonY), u"click"_s, u"1"_s}));
    QVERIFY2(waitForExit(), "the program did not end normally after the close button");

    QFile collection(dataFolder() + u"/texts.dat"_s);
    QVERIFY(collection.open(QIODevice::ReadOnly));
    QCOMPARE(collection.readAll(), DefaultCollection::fileBytes());
    MemTable texts;
    QVERIFY(TableFile::load(collection.fileName(), texts).ok());
    QCOMPARE(texts.recordCount(), 2);

    const auto saved = readSettings(dataFolder() + u"/settings.dat"_s);
    QVERIFY(saved);
    QCOMPARE(saved->rows, 1);
    QCOMPARE(saved->currentLabel, 5);
    QCOMPARE(saved->trackPosition, 3);
    QCOMPARE(saved->toolbar, false);

    // Second start: one more Right must move on from the restored amount, in the restored
    // mode, and the bottom bar must stay hidden.
    QVERIFY(startProgram());
    window = waitForWindow();
    QVERIFY2(!window.isEmpty(), "the main window did not appear on the second start");
    QVERIFY(focusWindow(window));
    QVERIFY(xdotool({u"key"_s, u"Right"_s}));
    QVERIFY(xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(closeButtonX),
                     QString::number(closeButtonY), u"click"_s, u"1"_s}));
    QVERIFY2(waitForExit(), "the program did not end normally on the second start");

    const auto restored = readSettings(dataFolder() + u"/settings.dat"_s);
    QVERIFY(restored);
    QCOMPARE(restored->rows, 1);
    QCOMPARE(restored->currentLabel, 5);
    QCOMPARE(restored->trackPosition, 4);
    QCOMPARE(restored->toolbar, false);
}

// A line run over the first text by keys alone: R starts it, 2 marks the first line missed,
// Space reveals the second and 1 marks it known, Escape ends the run and closes its strip. The
// marks are in the progress file after the close.
void TestEndToEnd::rehearsal_marksReachTheProgressFile()
{
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    QVERIFY(startProgram());
    const QString window = waitForWindow();
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    QVERIFY(focusWindow(window));
    QVERIFY(xdotool({u"key"_s, u"--delay"_s, u"200"_s, u"r"_s, u"2"_s, u"space"_s, u"1"_s,
                     u"Escape"_s, u"Escape"_s}));
    QVERIFY(xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(closeButtonX),
                     QString::number(closeButtonY), u"click"_s, u"1"_s}));
    QVERIFY2(waitForExit(), "the program did not end normally after the line run");

    QList<std::pair<int, bool>> outcomes;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"e2e"_s);
        db.setDatabaseName(dataFolder() + u"/progress.db"_s);
        QVERIFY(db.open());
        QSqlQuery query(u"SELECT line, known FROM line_outcomes ORDER BY id"_s, db);
        while (query.next())
            outcomes.append({query.value(0).toInt(), query.value(1).toBool()});
    }
    QSqlDatabase::removeDatabase(u"e2e"_s);
    QCOMPARE(outcomes, (QList<std::pair<int, bool>>{{0, false}, {1, true}}));
}

void TestEndToEnd::recitingTheFirstStanza_missesTheLineLeftOut()
{
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    QVERIFY(startProgram());
    const QString window = waitForWindow();
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    QVERIFY(focusWindow(window));

    // T opens the panel; the end line box sits just before the text area in the focus chain.
    QVERIFY(xdotool(
        {u"key"_s, u"--delay"_s, u"300"_s, u"t"_s, u"shift+Tab"_s, u"ctrl+a"_s, u"4"_s, u"Tab"_s}));
    // The default text's first stanza with its third line left out.
    QVERIFY(xdotool({u"type"_s, u"--delay"_s, u"10"_s,
                     u"Welcome, friend, to the words you mean to keep:\n"
                     "read them once, then call them back, line by line,\n"
                     "slips off like rain. So try each way in turn."_s}));
    QVERIFY(xdotool({u"key"_s, u"--delay"_s, u"300"_s, u"ctrl+Return"_s}));
    // The result copies itself as the --check run prints it.
    std::optional<QString> copied;
    const QDeadlineTimer deadline(toolMs);
    while (!deadline.hasExpired()) {
        QVERIFY(xdotool({u"key"_s, u"ctrl+c"_s}));
        copied = runTool(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s});
        if (copied && copied->contains(u"\"score\""_s))
            break;
        QThread::msleep(300);
    }
    QVERIFY2(copied && copied->contains(u"\"score\""_s), "no result reached the clipboard");
    const QJsonObject result = QJsonDocument::fromJson(copied->toUtf8()).object();
    QCOMPARE(result.value(u"words"_s).toArray().size(), 40);
    QCOMPARE(result.value(u"score"_s).toDouble(), 29.0 / 40);
    QList<int> missed;
    for (const QJsonValue &line : result.value(u"lines"_s).toArray()) {
        if (line.toObject().value(u"missed"_s).toBool())
            missed.append(line.toObject().value(u"line"_s).toInt());
    }
    QCOMPARE(missed, QList<int>{3});

    QVERIFY(xdotool({u"key"_s, u"Escape"_s}));
    QVERIFY(xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(closeButtonX),
                     QString::number(closeButtonY), u"click"_s, u"1"_s}));
    QVERIFY2(waitForExit(), "the program did not end normally after the recitation");

    // The recitation is in the history with its grade (72.5 % is Hard), and the next start
    // opens the browser with the due texts first and closes normally.
    QList<std::pair<double, int>> recorded;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"e2e-recite"_s);
        db.setDatabaseName(dataFolder() + u"/progress.db"_s);
        QVERIFY(db.open());
        QSqlQuery query(u"SELECT r.score, v.grade FROM recitations r JOIN reviews v "
                        "ON v.text_id = r.text_id AND v.at = r.at"_s,
                        db);
        while (query.next())
            recorded.append({query.value(0).toDouble(), query.value(1).toInt()});
    }
    QSqlDatabase::removeDatabase(u"e2e-recite"_s);
    QCOMPARE(recorded, (QList<std::pair<double, int>>{{29.0 / 40, 2}}));

    QVERIFY(startProgram());
    const QString again = waitForWindow();
    QVERIFY2(!again.isEmpty(), "the main window did not appear on the second start");
    QVERIFY(focusWindow(again));
    QVERIFY(xdotool({u"key"_s, u"--delay"_s, u"300"_s, u"d"_s, u"Escape"_s}));
    QVERIFY(xdotool({u"mousemove"_s, u"--window"_s, again, QString::number(closeButtonX),
                     QString::number(closeButtonY), u"click"_s, u"1"_s}));
    QVERIFY2(waitForExit(), "the program did not end normally after the browser");
}

QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
