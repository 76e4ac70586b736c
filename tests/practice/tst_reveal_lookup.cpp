/*
 * Renders three short lines with a fixed pitch of 10 and asks the engine what lies under a point.
 * Each row gives a mode, a point, the top line and whether the whole line is wanted, then the text
 * expected and its left and top in view pixels. The render has to come before the look-up, which
 * works on the token places that the render measured.
 */
#include "fixed_pitch_measure.h"
#include "practice/practice_engine.h"
#include "practice/reveal_lookup.h"

#include "scripted_random.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The text under a point: which token (or line) the widths of the last render put there,
// what of it the bubble shows, and where the bubble goes.
class TstRevealLookup : public QObject
{
    Q_OBJECT

private slots:
    void lookUp_data();
    void lookUp();
};

namespace {
constexpr int lineHeight = 16;
constexpr int margin = 10;
// Fixed pitch 10: "  Hello, " is 90 pixels wide, "world!" 60, "one " 40, "two" 30; in
// First letter "  H, " is 50 wide.
const QStringList lines{QString(), u"  Hello, world!"_s, u"one two"_s};
} // namespace

void TstRevealLookup::lookUp_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("topLine");
    QTest::addColumn<bool>("wholeLine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");

    // Three pixels into the row, so 19 falls in row 1 and 35 in row 2.
    const int line1 = lineHeight + 3;
    const int line2 = 2 * lineHeight + 3;
    QTest::newRow("blank first line, word") << 1 << 20 << 3 << 0 << false << QString() << 0 << 0;
    QTest::newRow("blank first line, whole") << 1 << 20 << 3 << 0 << true << QString() << 0 << 0;
    QTest::newRow("first token keeps blanks and signs")
        << 1 << margin + 5 << line1 << 0 << false << u"  Hello, "_s << margin << lineHeight;
    // The edge is inclusive: 90 pixels into the text is still the first token, and 91 is the next
    // one.
    QTest::newRow("right edge belongs to the token")
        << 1 << margin + 90 << line1 << 0 << false << u"  Hello, "_s << margin << lineHeight;
    QTest::newRow("next token shows its core")
        << 1 << margin + 91 << line1 << 0 << false << u"world"_s << margin + 90 << lineHeight;
    QTest::newRow("right of the last token")
        << 1 << margin + 150 << line1 << 0 << false << QString() << 0 << 0;
    QTest::newRow("right of the last token, whole line")
        << 1 << margin + 150 << line1 << 0 << true << u"  Hello, world!"_s << margin << lineHeight;
    QTest::newRow("inside the margin") << 1 << 4 << line1 << 0 << false << QString() << 0 << 0;
    QTest::newRow("inside the margin, whole line")
        << 1 << 4 << line2 << 0 << true << u"one two"_s << margin << 2 * lineHeight;
    QTest::newRow("below the last line")
        << 1 << margin + 5 << 3 * lineHeight << 0 << false << QString() << 0 << 0;
    QTest::newRow("scrolled: top line counts")
        << 1 << margin + 45 << 3 << 2 << false << u"two"_s << margin + 40 << 0;
    QTest::newRow("scrolled past the text")
        << 1 << margin + 5 << line2 << 2 << false << QString() << 0 << 0;
    // The place is the same as in Show all, so the cover marks take no width here.
    QTest::newRow("cover marks removed")
        << 5 << margin + 91 << line1 << 0 << false << u"world"_s << margin + 90 << lineHeight;
    QTest::newRow("first letter keeps the signs")
        << 2 << margin + 51 << line1 << 0 << false << u"world!"_s << margin + 50 << lineHeight;
    QTest::newRow("above the view") << 1 << margin + 5 << -3 << 1 << false << QString() << 0 << 0;
}

void TstRevealLookup::lookUp()
{
    QFETCH(int, mode);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, topLine);
    QFETCH(bool, wholeLine);
    QFETCH(QString, text);
    QFETCH(int, left);
    QFETCH(int, top);

    PracticeEngine engine;
    engine.setDisplayLines(lines);
    engine.state().selectMode(Modes::fromIndex(mode));
    engine.state().setAmount(10);
    ScriptedRandom random;
    engine.render(true, FixedPitchMeasure(10), random);

    RevealQuery query;
    query.x = x;
    query.y = y;
    query.topLine = topLine;
    query.lineHeight = lineHeight;
    query.leftMargin = margin;
    query.wholeLine = wholeLine;
    const RevealHit hit = engine.lookUp(query);
    QCOMPARE(hit.text, text);
    // A miss is known by its empty text alone; the zeros for left and top in those rows are not
    // compared.
    if (!text.isEmpty()) {
        QCOMPARE(hit.left, left);
        QCOMPARE(hit.top, top);
    }
}

QTEST_GUILESS_MAIN(TstRevealLookup)
#include "tst_reveal_lookup.moc"
