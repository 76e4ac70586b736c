/*
 * Checks PracticeState and the Modes helpers without a window, mostly through tables of rows.
 * Modes appear as indices 1 to 8, turned into a Mode and back by fromIndex and indexOf. A
 * selection sets the active mode, the index and the flags together, while setting the index alone
 * leaves the active mode as it was. The amount setters report whether the amount changed, so their
 * checks depend on the order of the calls.
 */
#include "practice/mode.h"
#include "practice/practice_state.h"

#include <QTest>

// The mode flags, the keyboard's mode rules and the effect amount's range.
class TstPracticeState : public QObject
{
    Q_OBJECT

private slots:
    void initialState_isShowAllAtAmountOne();
    void selectMode_setsFlags_data();
    void selectMode_setsFlags();
    void modeCycle_data();
    void modeCycle();
    void letterKeys_alternate_data();
    void letterKeys_alternate();
    void modeIndexFromSettings_outOfRangeFallsBack();
    void amount_staysInRange();
};

void TstPracticeState::initialState_isShowAllAtAmountOne()
{
    const PracticeState state;
    QCOMPARE(state.activeMode(), Mode::ShowAll);
    QCOMPARE(state.modeIndex(), 1);
    QVERIFY(state.showAllFlag());
    QVERIFY(!state.spreadEvenly());
    QCOMPARE(state.amount(), 1);
    QCOMPARE(state.amountMinimum(), 1);
    QCOMPARE(state.amountMaximum(), 10);
}

void TstPracticeState::selectMode_setsFlags_data()
{
    QTest::addColumn<int>("index");
    // show-all, first-letter, blanks, cover, beginnings, scramble, whole word, dash-first
    QTest::addColumn<QString>("flags");
    // Read by position: the first 1 is show-all, the seventh is whole word, which is on in all
    // modes but Scramble inside.
    QTest::newRow("Show all") << 1 << QStringLiteral("10000010");
    QTest::newRow("First letter") << 2 << QStringLiteral("01000010");
    QTest::newRow("First letter & blanks") << 3 << QStringLiteral("01100010");
    QTest::newRow("Blanks") << 4 << QStringLiteral("01100011");
    QTest::newRow("Cover text") << 5 << QStringLiteral("00010010");
    QTest::newRow("Beginnings") << 6 << QStringLiteral("00001011");
    QTest::newRow("Scramble words") << 7 << QStringLiteral("00000110");
    QTest::newRow("Scramble inside") << 8 << QStringLiteral("00000100");
}

void TstPracticeState::selectMode_setsFlags()
{
    QFETCH(int, index);
    QFETCH(QString, flags);
    PracticeState state;
    // Going through Cover text first leaves its flag set, so a selection that only added flags
    // would fail in the rows of the other modes.
    state.selectMode(Mode::CoverText);
    state.selectMode(Modes::fromIndex(index));
    QCOMPARE(state.modeIndex(), index);
    QCOMPARE(Modes::indexOf(state.activeMode()), index);
    const bool got[] = {state.showAllFlag(),
                        state.firstLetterFlag(),
                        state.blanksFlag(),
                        state.coverFlag(),
                        state.beginningsFlag(),
                        state.scrambleFlag(),
                        state.wholeWordScrambleFlag(),
                        state.dashFirstFlag()};
    // One string for all eight flags lets a failure show the whole set, where separate checks
    // would stop at the first wrong one.
    QString gotFlags;
    for (bool b : got)
        gotFlags.append(b ? u'1' : u'0');
    QCOMPARE(gotFlags, flags);
}

void TstPracticeState::modeCycle_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("to");
    // The step wraps within 1 to 8: 1 - 1 gives 0, which becomes 8, and 8 + 1 gives 9, which
    // becomes 1.
    QTest::newRow("Up from Show all wraps to Scramble inside") << 1 << -1 << 8;
    QTest::newRow("Down from Scramble inside wraps to Show all") << 8 << 1 << 1;
    QTest::newRow("Down from Cover text gives Beginnings") << 5 << 1 << 6;
    QTest::newRow("Up from Beginnings gives Cover text") << 6 << -1 << 5;
}

void TstPracticeState::modeCycle()
{
    QFETCH(int, from);
    QFETCH(int, delta);
    QFETCH(int, to);
    QCOMPARE(Modes::stepIndex(from, delta), to);
}

void TstPracticeState::letterKeys_alternate_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("afterF");
    QTest::addColumn<int>("afterS");
    // F swaps 2 and 3 and gives 2 from the other rows' modes; S swaps 7 and 8 and otherwise gives
    // 7.
    QTest::newRow("from First letter") << 2 << 3 << 7;
    QTest::newRow("from First letter & blanks") << 3 << 2 << 7;
    QTest::newRow("from Scramble words") << 7 << 2 << 8;
    QTest::newRow("from Scramble inside") << 8 << 2 << 7;
    QTest::newRow("from Show all") << 1 << 2 << 7;
}

void TstPracticeState::letterKeys_alternate()
{
    QFETCH(int, active);
    QFETCH(int, afterF);
    QFETCH(int, afterS);
    QCOMPARE(Modes::indexOf(Modes::forFKey(Modes::fromIndex(active))), afterF);
    QCOMPARE(Modes::indexOf(Modes::forSKey(Modes::fromIndex(active))), afterS);
}

void TstPracticeState::modeIndexFromSettings_outOfRangeFallsBack()
{
    PracticeState state;
    state.setModeIndex(6);
    QCOMPARE(state.modeIndex(), 6);
    QCOMPARE(state.activeMode(), Mode::ShowAll); // the active mode follows only a selection
    state.setModeIndex(0);
    QCOMPARE(state.modeIndex(), 1);
    // An index out of range goes back to 1, not to the nearest end: 99 does not become 8.
    state.setModeIndex(99);
    QCOMPARE(state.modeIndex(), 1);
}

void TstPracticeState::amount_staysInRange()
{
    PracticeState state;
    QVERIFY(!state.setAmount(1));
    QVERIFY(state.setAmount(10));
    QVERIFY(!state.setAmount(11)); // the top of the range: no change, nothing to render
    QCOMPARE(state.amount(), 10);
    // A wider range leaves the amount at 10, so the result is false although the maximum did
    // change.
    QVERIFY(!state.setAmountMaximum(30));
    QCOMPARE(state.amount(), 10);
    QVERIFY(state.setAmount(25));
    // The new maximum cuts 25 down to 10, and true reports that change of the amount.
    QVERIFY(state.setAmountMaximum(10)); // leaving Beginnings
    QCOMPARE(state.amount(), 10);
    // The maximum cannot go below 1: 0 becomes 1, which pulls the amount from 10 to 1.
    QVERIFY(state.setAmountMaximum(0));
    QCOMPARE(state.amountMaximum(), 1);
    QCOMPARE(state.amount(), 1);
    QVERIFY(!state.setAmount(-5));
}

QTEST_GUILESS_MAIN(TstPracticeState)
#include "tst_practice_state.moc"
