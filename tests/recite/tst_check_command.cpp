/*
 * Starts the built program with --check as a separate process and compares what it prints and
 * returns with fixed expectations. runCheck() does the starting and hands back a Run with the exit
 * code and both output streams, which the tests then take apart. Successful runs must exit with 0
 * and print a JSON object on standard output. Runs with unusable input must exit with 2, print
 * nothing there and leave one line on standard error.
 */
#include "fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The --check tool run as a script meets it: its JSON, its exit codes, its standard error.
class TstCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    void answer_givesTheResultAsJson();
    void exact_countsCaseAndPunctuation();
    void unreadableInput_exitsTwoWithOneLine_data();
    void unreadableInput_exitsTwoWithOneLine();
};

namespace {

// An exit code of -1 is what remains when the program did not start or finish in time, so it
// matches neither the 0 nor the 2 the tests expect.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runCheck(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As on a server: no display, no runtime folder, no platform chosen.
    for (const QString &name : {u"DISPLAY"_s, u"XDG_RUNTIME_DIR"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VERSALO_EXECUTABLE), QStringList{u"--check"_s} + arguments);
    // Also false when the program could not be started. Returning destroys the QProcess, which
    // kills a child that is still running.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Set up before main() runs, so Fixtures::path() has to work without an application object.
const QString tide = Fixtures::path(u"recite/tide.txt"_s);
const QString answer = Fixtures::path(u"recite/tide_answer.txt"_s);

} // namespace

void TstCheckCommand::answer_givesTheResultAsJson()
{
    const Run run = runCheck({tide, answer});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QJsonParseError error;
    const QJsonObject result = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    const QJsonArray words = result.value(u"words"_s).toArray();
    QCOMPARE(words.size(), 34);
    // Comparing the whole object also shows that a right word carries no "typed" entry. Array
    // positions count from 0, but "line" counts from 1.
    QCOMPARE(words.at(0).toObject(),
             (QJsonObject{{u"word"_s, u"The"_s}, {u"line"_s, 1}, {u"outcome"_s, u"right"_s}}));
    QCOMPARE(words.at(8).toObject().value(u"outcome"_s).toString(), u"missing"_s);
    QCOMPARE(words.at(15).toObject().value(u"line"_s).toInt(), 2);
    QCOMPARE(words.at(28).toObject(), (QJsonObject{{u"word"_s, u"boat"_s},
                                                   {u"line"_s, 4},
                                                   {u"outcome"_s, u"wrong"_s},
                                                   {u"typed"_s, u"ship"_s}}));
    // A forgiven slip is right and says nothing of what was typed.
    QCOMPARE(words.at(23).toObject().value(u"outcome"_s).toString(), u"right"_s);
    QVERIFY(!words.at(23).toObject().contains(u"typed"_s));
    // "after" is the position, from 0, of the text word that the added one follows: here 32, the
    // last but one of 34.
    QCOMPARE(result.value(u"added"_s).toArray(),
             (QJsonArray{QJsonObject{{u"typed"_s, u"very"_s}, {u"after"_s, 32}}}));
    const QJsonArray lines = result.value(u"lines"_s).toArray();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1).toObject(),
             (QJsonObject{{u"line"_s, 2}, {u"score"_s, 0.0}, {u"missed"_s, true}}));
    QCOMPARE(lines.at(3).toObject().value(u"score"_s).toDouble(), 8.0 / 9);
    QCOMPARE(result.value(u"score"_s).toDouble(), 25.0 / 34);
}

// Same files as in the test above, but now differences that were forgiven there count. Word 23, a
// forgiven slip before, turns wrong, and words 0 and 7 now report what was typed.
void TstCheckCommand::exact_countsCaseAndPunctuation()
{
    const Run run = runCheck({tide, answer, u"--exact"_s});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray words = QJsonDocument::fromJson(run.out).object().value(u"words"_s).toArray();
    QCOMPARE(words.at(0).toObject().value(u"typed"_s).toString(), u"the"_s);
    QCOMPARE(words.at(7).toObject().value(u"typed"_s).toString(), u"shore"_s);
    QCOMPARE(words.at(23).toObject().value(u"outcome"_s).toString(), u"wrong"_s);
}

// Each row makes the input unusable in another way: a path that does not exist, a folder in place
// of a file, and an argument too few.
void TstCheckCommand::unreadableInput_exitsTwoWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("missing text file") << QStringList{u"/nonexistent/text.txt"_s, answer};
    QTest::newRow("answer is a folder") << QStringList{tide, Fixtures::path(u"recite"_s)};
    QTest::newRow("one file only") << QStringList{tide};
}

void TstCheckCommand::unreadableInput_exitsTwoWithOneLine()
{
    QFETCH(QStringList, arguments);
    const Run run = runCheck(arguments);
    QCOMPARE(run.exitCode, 2);
    // A script that reads standard output must not find part of a result there.
    QCOMPARE(run.out, QByteArray());
    // One newline in all, and the output ends with it, so the message is exactly one complete
    // line.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
}

QTEST_GUILESS_MAIN(TstCheckCommand)
#include "tst_check_command.moc"
