/*
 * Checks which entries of a list get hidden, given as a mask with one bool per entry. The choice
 * takes its random numbers from a source passed in, so the tests control it: a seeded source where
 * counts, distribution or repeatability matter, a scripted one where the start must be known and
 * the draws counted. The choice by weight is held against the plain random one, with the same
 * number hidden and, for equal weights, the same mask. Copying and skipping ahead in a source is
 * tested on its own, as a copy must draw on exactly like its original.
 */
#include "practice/random_source.h"
#include "practice/word_selection.h"

#include "scripted_random.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Which entries are hidden: exactly M distinct ones at random, or the Spread evenly pattern.
class TstWordSelection : public QObject
{
    Q_OBJECT

private slots:
    void randomCount_data();
    void randomCount();
    void spreadEvenly_data();
    void spreadEvenly();
    void beginnings_masksNothing();
    void emptyList_givesEmptyMask();
    void longList_hiddenWordsSpreadOverTheWholeText();
    void sameSeed_sameMask();
    void copyAndDiscard_drawOnAsTheOriginal_data();
    void copyAndDiscard_drawOnAsTheOriginal();
    void weakWordsFirst_hidesTheHeaviestFirst_data();
    void weakWordsFirst_hidesTheHeaviestFirst();
    void weakWordsFirst_equalWeightsMatchTheRandomRule_data();
    void weakWordsFirst_equalWeightsMatchTheRandomRule();
};

namespace {
// Writes x for hidden and a dot for visible, so that rows can state a mask as text and a failure
// shows the whole pattern.
QString maskText(const QList<bool> &mask)
{
    QString s;
    for (bool b : mask)
        s.append(b ? u'x' : u'.');
    return s;
}
} // namespace

// The hidden count is count * amount / 10, with halves going to the even neighbour: 2.5 gives 2,
// but 1.5 gives 2 and 3.5 gives 4.
void TstWordSelection::randomCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("hidden");
    QTest::newRow("N 1, amount 5: half rounds to 0") << 1 << 5 << 0;
    QTest::newRow("N 1, amount 6") << 1 << 6 << 1;
    QTest::newRow("N 25, amount 1: 2.5 gives 2") << 25 << 1 << 2;
    QTest::newRow("N 15, amount 1: 1.5 gives 2") << 15 << 1 << 2;
    QTest::newRow("N 25, amount 10: all") << 25 << 10 << 25;
    QTest::newRow("N 3, amount 5: 1.5 gives 2") << 3 << 5 << 2;
    QTest::newRow("N 300000, amount 3") << 300000 << 3 << 90000;
    // 0.7 is a little below 7/10 in a double, so these halves must not be seen as below one.
    QTest::newRow("N 5, amount 7: 3.5 gives 4") << 5 << 7 << 4;
    QTest::newRow("N 25, amount 7: 17.5 gives 18") << 25 << 7 << 18;
    QTest::newRow("N 45, amount 7: 31.5 gives 32") << 45 << 7 << 32;
    QTest::newRow("N 35, amount 7: 24.5 gives 24") << 35 << 7 << 24;
}

void TstWordSelection::randomCount()
{
    QFETCH(int, count);
    QFETCH(int, amount);
    QFETCH(int, hidden);
    // The count is checked by itself first and then on a real mask, which must hide exactly that
    // many whatever the seed draws.
    QCOMPARE(WordSelection::randomHiddenCount(count, amount), qsizetype(hidden));
    SeededRandomSource random(7);
    const QList<bool> mask = WordSelection::selectHiddenWords(count, amount, false, false, random);
    QCOMPARE(mask.size(), qsizetype(count));
    QCOMPARE(mask.count(true), qsizetype(hidden));
}

// The one draw shifts the pattern. Up to amount 5 the rows hide one entry per step: amount 4 has
// step 3, so start 1 hides 1 + 2 = 3 and then 6. Amounts 6 and 9 turn this round and leave one
// entry per step visible: amount 6 with start 0 shows 2, 5 and 8. The number hidden can thus
// differ from the random rule, as with 6 entries at amount 5, where start 1 hides two, not three.
void TstWordSelection::spreadEvenly_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("mask");
    QTest::newRow("amount 5, s 0") << 6 << 5 << 0 << QStringLiteral(".x.x.x");
    QTest::newRow("amount 5, s 1") << 6 << 5 << 1 << QStringLiteral("..x.x.");
    QTest::newRow("amount 1, s 0") << 21 << 1 << 0 << QStringLiteral(".........x.........x.");
    QTest::newRow("amount 4, s 1") << 8 << 4 << 1 << QStringLiteral("...x..x.");
    QTest::newRow("amount 6, s 0") << 9 << 6 << 0 << QStringLiteral("xx.xx.xx.");
    QTest::newRow("amount 6, s 1") << 9 << 6 << 1 << QStringLiteral("xxx.xx.xx");
    QTest::newRow("amount 9, s 0") << 15 << 9 << 0 << QStringLiteral("xxxxxx.xxxxxx.x");
    QTest::newRow("amount 10") << 4 << 10 << 1 << QStringLiteral("xxxx");
    // With start 0 the first hidden entry would be number 9, beyond a list of three, so nothing is
    // hidden.
    QTest::newRow("shorter than a step") << 3 << 1 << 0 << QStringLiteral("...");
}

void TstWordSelection::spreadEvenly()
{
    QFETCH(int, count);
    QFETCH(int, amount);
    QFETCH(int, start);
    QFETCH(QString, mask);
    ScriptedRandom random({start});
    QCOMPARE(maskText(WordSelection::selectHiddenWords(count, amount, true, false, random)), mask);
    // One number is drawn in each row, even where all or none of the entries are hidden, so the
    // source moves on equally in every case.
    QCOMPARE(random.draws(), 1);
}

// The fourth argument overrides both rules, even at amount 10, and leaves the source untouched.
void TstWordSelection::beginnings_masksNothing()
{
    ScriptedRandom random;
    for (bool spread : {false, true}) {
        const QList<bool> mask = WordSelection::selectHiddenWords(50, 10, spread, true, random);
        QCOMPARE(mask.size(), 50);
        QCOMPARE(mask.count(true), 0);
    }
    QCOMPARE(random.draws(), 0);
}

void TstWordSelection::emptyList_givesEmptyMask()
{
    ScriptedRandom random;
    QVERIFY(WordSelection::selectHiddenWords(0, 10, false, false, random).isEmpty());
    QVERIFY(WordSelection::selectHiddenWords(0, 10, true, false, random).isEmpty());
}

void TstWordSelection::longList_hiddenWordsSpreadOverTheWholeText()
{
    // A fixed number of swaps would leave the last part of a long list untouched.
    constexpr int count = 300000;
    SeededRandomSource random(12345);
    const QList<bool> mask = WordSelection::selectHiddenWords(count, 1, false, false, random);
    QCOMPARE(mask.count(true), qsizetype(30000));
    const int tenth = count / 10;
    for (int part = 0; part < 10; ++part) {
        // The bounds lie 300 from the expected value, nearly six standard deviations, and the
        // fixed seed gives the same mask on each run, so the check does not fail by chance.
        const qsizetype inPart =
            std::count(mask.cbegin() + part * tenth, mask.cbegin() + (part + 1) * tenth, true);
        // Expected 3000 with a standard deviation of about 52.
        QVERIFY2(inPart > 2700 && inPart < 3300, qPrintable(QString::number(inPart)));
    }
}

void TstWordSelection::sameSeed_sameMask()
{
    // Two sources are needed because drawing advances a source; one used twice would go on from
    // where the first mask ended.
    SeededRandomSource a(99);
    SeededRandomSource b(99);
    QCOMPARE(WordSelection::selectHiddenWords(500, 4, false, false, a),
             WordSelection::selectHiddenWords(500, 4, false, false, b));
}

void TstWordSelection::copyAndDiscard_drawOnAsTheOriginal_data()
{
    QTest::addColumn<int>("drawnBefore");
    QTest::addColumn<int>("discarded");
    // The generator twists every 624 numbers: skips up to, across and past a twist.
    QTest::newRow("nothing") << 0 << 0;
    QTest::newRow("one") << 300 << 1;
    // 300 + 324 uses up exactly 624 numbers, and the next row goes one beyond. The last row
    // reaches 5623, which is nine times 624 and seven more.
    QTest::newRow("to the twist") << 300 << 324;
    QTest::newRow("across a twist") << 300 << 325;
    QTest::newRow("a whole state") << 0 << 624;
    QTest::newRow("several twists") << 623 << 5000;
}

void TstWordSelection::copyAndDiscard_drawOnAsTheOriginal()
{
    QFETCH(int, drawnBefore);
    QFETCH(int, discarded);
    SeededRandomSource original(2027);
    for (int i = 0; i < drawnBefore; ++i)
        original.below(1000);
    // The copy is taken in the middle of the sequence, so it has to carry the position reached and
    // not just the seed.
    const std::unique_ptr<RandomSource> copy = original.clone();
    copy->discard(discarded);
    // The bounds differ on purpose from the other draws: discard(n) equals n draws only if below
    // uses the same share of the generator's output for each bound. Redrawing rejected values
    // would break this.
    for (int i = 0; i < discarded; ++i)
        original.below(7);
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(copy->below(1 << 20), original.below(1 << 20));

    ScriptedRandom scripted({5, 6, 7, 8});
    // Skips 5 and 6, so the copy draws 7. Skipped numbers count as draws, while the copy's own
    // draw does not count for the original.
    scripted.discard(2);
    QCOMPARE(scripted.clone()->below(100), 7);
    QCOMPARE(scripted.draws(), 2);
}

void TstWordSelection::weakWordsFirst_hidesTheHeaviestFirst_data()
{
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("mustHide");
    // 20 entries; amount 2 hides 4 of them.
    QTest::newRow("four weak words")
        << QList<double>{0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0.5} << 2
        << u"..x...x........x...x"_s;
    QTest::newRow("more weak words than places: the heaviest")
        << QList<double>{1, 1, 1, 9, 1, 1, 8, 1, 1, 1, 7, 1, 1, 1, 1, 1, 6, 1, 1, 1} << 2
        << u"...x..x...x.....x..."_s;
    // Two of 20 entries are hidden, but only entry 1 has a weight above zero. The row fixes that
    // one and leaves the other open.
    QTest::newRow("weights shorter than the list") << QList<double>{0, 3} << 1 << u".x"_s;
}

void TstWordSelection::weakWordsFirst_hidesTheHeaviestFirst()
{
    QFETCH(QList<double>, weights);
    QFETCH(int, amount);
    QFETCH(QString, mustHide);
    // Several seeds show that the heaviest entries win whatever is drawn.
    for (quint32 seed : {1u, 2u, 3u}) {
        SeededRandomSource random(seed);
        const QList<bool> mask = WordSelection::selectWeakWordsFirst(20, amount, weights, random);
        QCOMPARE(mask.size(), 20);
        QCOMPARE(mask.count(true), WordSelection::randomHiddenCount(20, amount));
        // Runs over mustHide, which may be shorter than the mask, and checks just the entries
        // marked x.
        for (qsizetype k = 0; k < mustHide.size(); ++k) {
            if (mustHide.at(k) == u'x')
                QVERIFY2(mask.at(k), qPrintable(maskText(mask)));
        }
    }
}

void TstWordSelection::weakWordsFirst_equalWeightsMatchTheRandomRule_data()
{
    QTest::addColumn<QList<double>>("weights");
    QTest::newRow("no history") << QList<double>();
    QTest::newRow("all zero") << QList<double>(300, 0.0);
    QTest::newRow("all the same") << QList<double>(300, 2.5);
}

// Equal weights must not disturb the draws: with the same seed both rules have to hide the same
// entries, not merely equally many. Each amount gets fresh sources, so one mismatch does not carry
// over to the next.
void TstWordSelection::weakWordsFirst_equalWeightsMatchTheRandomRule()
{
    QFETCH(QList<double>, weights);
    for (int amount = 1; amount <= 10; ++amount) {
        SeededRandomSource a(42);
        SeededRandomSource b(42);
        QCOMPARE(maskText(WordSelection::selectWeakWordsFirst(300, amount, weights, a)),
                 maskText(WordSelection::selectHiddenWords(300, amount, false, false, b)));
    }
}

QTEST_GUILESS_MAIN(TstWordSelection)
#include "tst_word_selection.moc"
