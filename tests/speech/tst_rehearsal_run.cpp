/*
 * Plays rehearsal runs from key presses alone, with no window or event loop. A text is split into
 * lines, analysed and handed to a run as shared, constant data; the options then settle which
 * lines become gaps and in what order. From there a test drives the run through press() and reads
 * back its phase, gap, cue and marks. The data tables give the expected gaps as compact strings,
 * which gapsOf() rebuilds by playing a run to its end. Line numbers count from 0 over the whole
 * text, blank lines and directions included.
 */
#include "speech/rehearsal_run.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<const ScriptText> scriptOf(const QString &text)
{
    // The split keeps empty parts, so a line's number is its place in the text; an empty text
    // still gives one blank line.
    return std::make_shared<ScriptText>(ScriptText::analyse(text.split(u'\n')));
}

// Ten plain lines, numbered from 0.
const QString tenLines = u"l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9"_s;

// A scene: lines 1, 4 and 6 are Hamlet's, 2 and 5 Ophelia's; 3 is a direction.
const QString scene = u"(Elsinore.)\nHAMLET: Nymph, in thy orisons\nOPHELIA: Good my lord,\n"
                      u"[She gives him letters]\nHAMLET: No, not I;\nOPHELIA: My honour'd lord,\n"
                      u"HAMLET: Ha, ha!"_s;

// The gaps of a whole run, each marked known: "1,2|3,4".
QString gapsOf(RehearsalRun run)
{
    QStringList steps;
    // Ends only because Known moves on from a gap without a reveal first; a press that left the
    // run in place would loop here for good. A run that starts out finished gives an empty string.
    while (run.phase() != RehearsalRun::Phase::Finished) {
        QStringList lines;
        for (int line : run.gap())
            lines.append(QString::number(line));
        steps.append(lines.join(u','));
        run.press(RehearsalRun::Key::Known);
    }
    return steps.join(u'|');
}

} // namespace

// The order of a run's gaps, the keys it takes and what it keeps of the learner's marks.
class TestRehearsalRun : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void keys_revealThenMark();
    void escape_endsWithTheMarksSoFar();
    void overMissed_runsJustTheMissedLines();
    void cueLines_data();
    void cueLines();
    void keyFor_takesOnlyTheRunsKeys();
};

void TestRehearsalRun::order_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RehearsalOptions>("options");
    QTest::addColumn<QString>("gaps");
    QTest::newRow("forwards") << u"a\nb\nc"_s << RehearsalOptions{} << u"0|1|2"_s;
    // The options in order, as the rows below use them: top line, backwards, chunk size, role.
    QTest::newRow("backwards") << u"a\nb\nc"_s << RehearsalOptions{0, true} << u"2|1|0"_s;
    QTest::newRow("blank lines are skipped") << u"a\n\n  \nb"_s << RehearsalOptions{} << u"0|3"_s;
    QTest::newRow("from the top line") << tenLines << RehearsalOptions{7} << u"7|8|9"_s;
    QTest::newRow("chunks of 2") << u"a\nb\nc\nd\ne"_s << RehearsalOptions{0, false, 2}
                                 << u"0,1|2,3|4"_s;
    QTest::newRow("chunks of 4") << tenLines << RehearsalOptions{0, false, 4}
                                 << u"0,1,2,3|4,5,6,7|8,9"_s;
    // Backwards chunks are cut from the end, so the short one comes last: five lines give 3,4 then
    // 1,2 then 0. Within a chunk the lines still ascend.
    QTest::newRow("chunks of 2 backwards: the last chunk whole")
        << u"a\nb\nc\nd\ne"_s << RehearsalOptions{0, true, 2} << u"3,4|1,2|0"_s;
    QTest::newRow("chunks of 4 backwards from the top line")
        << tenLines << RehearsalOptions{3, true, 4} << u"6,7,8,9|3,4,5"_s;
    QTest::newRow("a chunk size not offered is 1")
        << u"a\nb"_s << RehearsalOptions{0, false, 3} << u"0|1"_s;
    QTest::newRow("script, every speech: directions are never gaps")
        << scene << RehearsalOptions{} << u"1|2|4|5|6"_s;
    QTest::newRow("script, Hamlet's lines")
        << scene << RehearsalOptions{0, false, 1, 0} << u"1|4|6"_s;
    // A chunk counts the role's own lines, not neighbours in the text: 2 and 5 share one gap
    // although 3 and 4 lie between them.
    QTest::newRow("script, Ophelia's lines backwards in chunks of 2")
        << scene << RehearsalOptions{0, true, 2, 1} << u"2,5"_s;
    QTest::newRow("a role beyond the roles is every line")
        << u"a\nb"_s << RehearsalOptions{0, false, 1, 3} << u"0|1"_s;
    QTest::newRow("only stage directions: nothing")
        << u"(Night.)\n[Thunder]"_s << RehearsalOptions{} << QString();
    QTest::newRow("no lines: nothing") << QString() << RehearsalOptions{} << QString();
}

void TestRehearsalRun::order()
{
    QFETCH(QString, text);
    QFETCH(RehearsalOptions, options);
    QFETCH(QString, gaps);
    const RehearsalRun run(scriptOf(text), options);
    // The expected emptiness comes from the gaps column, so isEmpty() has to agree with a run that
    // yields no gap.
    QCOMPARE(run.isEmpty(), gaps.isEmpty());
    QCOMPARE(gapsOf(run), gaps);
}

void TestRehearsalRun::keys_revealThenMark()
{
    RehearsalRun run(scriptOf(u"a\nb\nc"_s), {});
    QCOMPARE(run.phase(), RehearsalRun::Phase::Gap);
    // The view may show no further than the gap itself, or the next lines would be given away.
    QCOMPARE(run.lastShownLine(), 0);
    QVERIFY(run.press(RehearsalRun::Key::Reveal));
    QCOMPARE(run.phase(), RehearsalRun::Phase::Revealed);
    // A second reveal changes nothing.
    QVERIFY(!run.press(RehearsalRun::Key::Reveal));
    QVERIFY(run.press(RehearsalRun::Key::Missed));
    QCOMPARE(run.phase(), RehearsalRun::Phase::Gap);
    QCOMPARE(run.gap(), QList<int>{1});
    // Known without a reveal: the learner knew it.
    QVERIFY(run.press(RehearsalRun::Key::Known));
    QVERIFY(run.press(RehearsalRun::Key::Reveal));
    QVERIFY(run.press(RehearsalRun::Key::Missed));
    QCOMPARE(run.phase(), RehearsalRun::Phase::Finished);
    // A finished run refuses keys, so the marks compared below can't change any more.
    QVERIFY(!run.press(RehearsalRun::Key::Known));
    QCOMPARE(run.knownLines(), QList<int>{1});
    QCOMPARE(run.missedLines(), (QList<int>{0, 2}));
}

void TestRehearsalRun::escape_endsWithTheMarksSoFar()
{
    RehearsalRun run(scriptOf(tenLines), {0, false, 2});
    // A mark covers the whole chunk: 0 and 1 are missed, 2 and 3 known. End then comes at the gap
    // 4,5, which gets no mark at all.
    run.press(RehearsalRun::Key::Missed);
    run.press(RehearsalRun::Key::Known);
    QVERIFY(run.press(RehearsalRun::Key::End));
    QCOMPARE(run.phase(), RehearsalRun::Phase::Finished);
    QVERIFY(run.gap().isEmpty());
    QCOMPARE(run.missedLines(), (QList<int>{0, 1}));
    QCOMPARE(run.knownLines(), (QList<int>{2, 3}));
}

void TestRehearsalRun::overMissed_runsJustTheMissedLines()
{
    RehearsalRun run(scriptOf(tenLines), {2, true});
    // The loop variable follows the gaps of a backwards run, 9 down to 2, one press for each.
    // Multiples of 3 are missed, so the marks arrive as 9, 6, 3 but are reported in ascending
    // order.
    for (int line = 9; line >= 2; --line)
        run.press(line % 3 == 0 ? RehearsalRun::Key::Missed : RehearsalRun::Key::Known);
    QCOMPARE(run.missedLines(), (QList<int>{3, 6, 9}));
    const RehearsalRun again = run.overMissed();
    // The new run keeps the backwards option, which is why its gaps come as 9, 6, 3.
    QCOMPARE(again.options(), run.options());
    QCOMPARE(gapsOf(again), u"9|6|3"_s);
    // Shown from the same top line as before, for the same context.
    QCOMPARE(again.firstShownLine(), 2);

    // With nothing missed there is nothing to repeat: the follow-up run is empty.
    RehearsalRun clean(scriptOf(u"a"_s), {});
    clean.press(RehearsalRun::Key::Known);
    QVERIFY(clean.overMissed().isEmpty());
}

void TestRehearsalRun::cueLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RehearsalOptions>("options");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<int>>("cue");
    QTest::newRow("first line: no cue") << tenLines << RehearsalOptions{} << 0 << QList<int>{};
    QTest::newRow("forwards: the line before")
        << tenLines << RehearsalOptions{} << 3 << QList<int>{2};
    QTest::newRow("from the top line: the line above it still cues")
        << tenLines << RehearsalOptions{5} << 0 << QList<int>{4};
    // After one step the gap is 8. Its cue is 7, the line before it in the text, not 9, the gap
    // asked before it.
    QTest::newRow("backwards: the line before")
        << tenLines << RehearsalOptions{0, true} << 1 << QList<int>{7};
    QTest::newRow("role: the others' lines since the last gap, directions left out")
        << scene << RehearsalOptions{0, false, 1, 0} << 1 << QList<int>{2};
    QTest::newRow("role: Ophelia's first cue")
        << scene << RehearsalOptions{0, false, 1, 1} << 0 << QList<int>{1};
    QTest::newRow("a long speech of others: its last lines")
        << u"A: one\nB: 1\n2\n3\n4\n5\n6\nA: two"_s << RehearsalOptions{0, false, 1, 0} << 1
        << QList<int>{3, 4, 5, 6};
}

void TestRehearsalRun::cueLines()
{
    QFETCH(QString, text);
    QFETCH(RehearsalOptions, options);
    QFETCH(int, steps);
    QFETCH(QList<int>, cue);
    RehearsalRun run(scriptOf(text), options);
    // Known passes a gap in one press, so the number of presses is the number of gaps left behind.
    for (int i = 0; i < steps; ++i)
        run.press(RehearsalRun::Key::Known);
    QCOMPARE(run.cueLines(), cue);
}

void TestRehearsalRun::keyFor_takesOnlyTheRunsKeys()
{
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_Space), RehearsalRun::Key::Reveal);
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_Return), RehearsalRun::Key::Reveal);
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_Enter), RehearsalRun::Key::Reveal);
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_1), RehearsalRun::Key::Known);
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_2), RehearsalRun::Key::Missed);
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_Escape), RehearsalRun::Key::End);
    // No value means the key isn't the run's, so a caller can tell it apart from the keys above.
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_3), std::nullopt);
    QCOMPARE(RehearsalRun::keyFor(Qt::Key_R), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRehearsalRun)
#include "tst_rehearsal_run.moc"
