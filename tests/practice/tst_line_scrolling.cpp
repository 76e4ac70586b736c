/*
 * Checks the arithmetic that ties a scroll bar to a view measured in lines, with each row holding
 * the inputs and the result to expect. lastTopLine() gives the end of the range, setup() turns it
 * into the bar's maximum, page step, value and visibility, shownShareThumb() gives the thumb's
 * length in pixels, and pageStepForThumb() finds the page step that makes a bar draw such a thumb.
 */
#include "practice/line_scrolling.h"

#include <QTest>

// How a line scroll bar follows its view: range, page step, value, visibility, and the thumb
// that shows the share of the text in view.
class TstLineScrolling : public QObject
{
    Q_OBJECT

private slots:
    void setup_data();
    void setup();
    void lastTopLine_data();
    void lastTopLine();
    void shownShareThumb_data();
    void shownShareThumb();
    void pageStepForThumb_data();
    void pageStepForThumb();
};

void TstLineScrolling::setup_data()
{
    // The first five columns go into setup(), and the last four are what it must return.
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("visibleRows");
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<int>("topLine");
    QTest::addColumn<int>("lastTopLine");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("visible");
    QTest::newRow("shorter than the view") << 5 << 10 << 10 << 0 << 0 << 0 << 10 << 0 << false;
    QTest::newRow("no lines") << 0 << 10 << 10 << 0 << 0 << 0 << 10 << 0 << false;
    // The bar shows as soon as the lines fill the view, even when there is nothing to scroll, as
    // in the next row.
    QTest::newRow("fills the view, scrolls by one")
        << 10 << 10 << 10 << 1 << 1 << 1 << 10 << 1 << true;
    // The editor's text area stops where its last line shows.
    QTest::newRow("fills the view, no scroll") << 10 << 10 << 10 << 0 << 0 << 0 << 10 << 0 << true;
    // The page step follows the page rows, 9 here, and not the 10 visible rows.
    QTest::newRow("long text scrolled") << 100 << 10 << 9 << 40 << 91 << 91 << 9 << 40 << true;
    // The value is held within 0 and the maximum: 120 becomes 91, and -3 in the next row becomes
    // 0.
    QTest::newRow("top line past the end")
        << 100 << 10 << 10 << 120 << 91 << 91 << 10 << 91 << true;
    QTest::newRow("top line above the start")
        << 100 << 10 << 10 << -3 << 91 << 91 << 10 << 0 << true;
    // A limit below zero counts as 0, which pulls the top line from 2 back to 0 as well.
    QTest::newRow("negative limit") << 5 << 10 << 10 << 2 << -4 << 0 << 10 << 0 << false;
    // The page step is at least 1, so paging still moves the view when no row counts as a page.
    QTest::newRow("no page rows") << 100 << 10 << 0 << 0 << 91 << 91 << 1 << 0 << true;
    // A view lower than one line: it can still scroll, or has nothing to show a bar for.
    QTest::newRow("no whole row, scrolls") << 3 << 0 << 0 << 0 << 4 << 4 << 1 << 0 << true;
    // Without a whole row the number of lines no longer decides: the bar shows only if the range
    // is above 0.
    QTest::newRow("no whole row, no scroll") << 3 << 0 << 0 << 0 << 0 << 0 << 1 << 0 << false;
}

void TstLineScrolling::setup()
{
    QFETCH(int, lines);
    QFETCH(int, visibleRows);
    QFETCH(int, pageRows);
    QFETCH(int, topLine);
    QFETCH(int, lastTopLine);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, value);
    QFETCH(bool, visible);
    // All five values are plain int, so two in the wrong order would still compile. They must
    // follow the order of the struct's fields.
    const LineScrollSetup setup =
        LineScrolling::setup({lines, visibleRows, pageRows, topLine, lastTopLine});
    QCOMPARE(setup.maximum, maximum);
    QCOMPARE(setup.pageStep, pageStep);
    QCOMPARE(setup.value, value);
    QCOMPARE(setup.visible, visible);
}

void TstLineScrolling::lastTopLine_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("visibleRows");
    QTest::addColumn<int>("last");
    QTest::newRow("shorter than the view") << 5 << 10 << 0;
    // The result is lines - visibleRows + 1, not below 0. The extra one lets the text scroll until
    // one row below its end is empty: 10 lines in 10 rows can still move by one.
    QTest::newRow("exactly the view") << 10 << 10 << 1;
    QTest::newRow("four views long") << 40 << 10 << 31;
    QTest::newRow("two views long") << 20 << 10 << 11;
    QTest::newRow("no lines") << 0 << 10 << 0;
    // 10 - 160 + 1 is negative, so the text does not scroll.
    QTest::newRow("no line height: every pixel a row") << 10 << 160 << 0;
    QTest::newRow("no whole row") << 3 << 0 << 4;
}

void TstLineScrolling::lastTopLine()
{
    QFETCH(int, lines);
    QFETCH(int, visibleRows);
    QFETCH(int, last);
    QCOMPARE(LineScrolling::lastTopLine(lines, visibleRows), last);
}

void TstLineScrolling::shownShareThumb_data()
{
    QTest::addColumn<int>("viewHeight");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("groove");
    QTest::addColumn<int>("thumb");
    // The thumb is groove * viewHeight / (lineHeight * lines). Here 200 * 160 / 80 = 400, which is
    // longer than the groove and is not cut down to it.
    QTest::newRow("shorter than the view") << 160 << 16 << 5 << 200 << 400;
    QTest::newRow("exactly the view") << 160 << 16 << 10 << 200 << 200;
    QTest::newRow("four views long") << 160 << 16 << 40 << 200 << 50;
    // 5 * 160 / 320 = 2.5 goes to the even 2, and 3.5 in the next row to the even 4.
    QTest::newRow("half rounds down to even") << 160 << 16 << 20 << 5 << 2;
    QTest::newRow("half rounds up to even") << 160 << 16 << 20 << 7 << 4;
    // 100 * 170 / 160 = 106.25, so the ten pixels of a partly shown line count.
    QTest::newRow("partial line counts to the pixel") << 170 << 16 << 10 << 100 << 106;
    // Without lines there is nothing to divide by, and the thumb fills the groove.
    QTest::newRow("no lines") << 160 << 16 << 0 << 200 << 200;
    // A line height of 0 counts as one pixel: 200 * 160 / 10 = 3200.
    QTest::newRow("no line height") << 160 << 0 << 10 << 200 << 3200;
}

void TstLineScrolling::shownShareThumb()
{
    QFETCH(int, viewHeight);
    QFETCH(int, lineHeight);
    QFETCH(int, lines);
    QFETCH(int, groove);
    QFETCH(int, thumb);
    QCOMPARE(LineScrolling::shownShareThumb(viewHeight, lineHeight, lines, groove), thumb);
}

void TstLineScrolling::pageStepForThumb_data()
{
    QTest::addColumn<int>("thumb");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("groove");
    QTest::addColumn<int>("pageStep");
    // 50 of 200 pixels: page / (31 + page) = 1/4.
    QTest::newRow("a quarter") << 50 << 31 << 200 << 10;
    // Solved for the page, the relation above gives thumb * maximum / (groove - thumb): 73 * 170 /
    // 397 = 31.26, so 31.
    QTest::newRow("rounds down") << 73 << 170 << 470 << 31;
    // Here groove - thumb is 0, so the formula cannot be used and the page is the whole range.
    QTest::newRow("as long as the groove: the whole range") << 200 << 31 << 200 << 31;
    // The whole range is 0 here, and the page step is still at least 1.
    QTest::newRow("longer than the groove") << 400 << 0 << 200 << 1;
    // A thumb of one pixel gives 1 * 199 / 199 = 1.
    QTest::newRow("no thumb: one pixel") << 0 << 199 << 200 << 1;
    // Thumb and groove are both 0, so this too counts as a thumb as long as its groove.
    QTest::newRow("no groove") << 0 << 31 << 0 << 31;
    QTest::newRow("nothing to scroll") << 50 << 0 << 200 << 1;
}

void TstLineScrolling::pageStepForThumb()
{
    QFETCH(int, thumb);
    QFETCH(int, maximum);
    QFETCH(int, groove);
    QFETCH(int, pageStep);
    QCOMPARE(LineScrolling::pageStepForThumb(thumb, maximum, groove), pageStep);
}

QTEST_MAIN(TstLineScrolling)
#include "tst_line_scrolling.moc"
