/*
 * Checks the arithmetic that keeps a text view in place, with plain numbers and no view. A
 * font-size change wraps the text anew, so the top line is turned into a token number using the
 * old token counts per line, and that number back into a line using the new counts.
 */
#include "practice/view_metrics.h"

#include <QTest>

// The line-number rows and the font-size anchor.
class TstViewMetrics : public QObject
{
    Q_OBJECT

private slots:
    void lineNumberRows();
    void fontSizeAnchor_data();
    void fontSizeAnchor();
    void fontSizeSteps_data();
    void fontSizeSteps();
};

void TstViewMetrics::lineNumberRows()
{
    // One row more than the full rows that fit, also when the height divides evenly: 160 / 16 is
    // 10 and gives 11.
    QCOMPARE(ViewMetrics::lineNumberRows(160, 16), 11);
    QCOMPARE(ViewMetrics::lineNumberRows(170, 16), 11);
    QCOMPARE(ViewMetrics::lineNumberRows(10, 16), 1);
}

void TstViewMetrics::fontSizeAnchor_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("topLine");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("newTopLine");
    QTest::newRow("middle of the text")
        << QList<int>{0, 3, 2, 4, 1} << 2 << QList<int>{0, 2, 2, 2, 2, 2} << 4 << 2;
    QTest::newRow("very top goes to the first line with a token")
        << QList<int>{0, 3, 2} << 0 << QList<int>{0, 0, 2, 3} << 1 << 2;
    QTest::newRow("empty lines before the anchor")
        << QList<int>{0, 2, 0, 0, 3} << 4 << QList<int>{0, 1, 1, 0, 3} << 3 << 4;
    // The new sum ends at 1 and never reaches 11, so the result is the list's size, one past its
    // last index.
    QTest::newRow("never reached: the line count")
        << QList<int>{0, 5, 5} << 3 << QList<int>{0, 1} << 11 << 2;
}

void TstViewMetrics::fontSizeAnchor()
{
    QFETCH(QList<int>, before);
    QFETCH(int, topLine);
    QFETCH(QList<int>, after);
    QFETCH(int, anchor);
    QFETCH(int, newTopLine);
    QCOMPARE(ViewMetrics::fontSizeAnchor(before, topLine), qsizetype(anchor));
    // Takes the table's anchor, not the result above, so each function is checked by itself.
    QCOMPARE(ViewMetrics::topLineForAnchor(after, anchor), newTopLine);
}

void TstViewMetrics::fontSizeSteps_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("enlarged");
    QTest::addColumn<int>("reduced");
    QTest::newRow("middle") << 12 << 13 << 11;
    QTest::newRow("top") << 20 << 20 << 19;
    QTest::newRow("bottom") << 5 << 6 << 5;
    // A size above 20 is not pulled back into the range: enlarging keeps 24, and reducing goes
    // down by one to 23.
    QTest::newRow("from the settings, above the range") << 24 << 24 << 23;
}

void TstViewMetrics::fontSizeSteps()
{
    QFETCH(int, size);
    QFETCH(int, enlarged);
    QFETCH(int, reduced);
    QCOMPARE(ViewMetrics::enlargedFontSize(size), enlarged);
    QCOMPARE(ViewMetrics::reducedFontSize(size), reduced);
}

QTEST_GUILESS_MAIN(TstViewMetrics)
#include "tst_view_metrics.moc"
