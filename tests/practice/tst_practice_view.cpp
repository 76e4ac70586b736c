#include "practice/format_marks.h"
#include "practice/line_scrolling.h"
#include "practice/ui/line_number_column.h"
#include "practice/ui/practice_view.h"
#include "widgets/line_scroll_bar.h"

#include "numbered_lines.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

ShownLine lineOf(std::initializer_list<std::pair<QString, int>> tokens)
{
    ShownLine line;
    for (const auto &[text, x] : tokens)
        line.tokens.append(ShownToken{text, x, 0});
    return line;
}

QImage paint(PracticeView &view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    return image;
}

// The colours found in a rectangle of the image.
std::set<QRgb> colorsIn(const QImage &image, const QRect &rect)
{
    std::set<QRgb> colors;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            colors.insert(image.pixel(x, y) & 0xFFFFFF);
    }
    return colors;
}

bool hasColor(const std::set<QRgb> &colors, QColor color)
{
    return colors.count(color.rgb() & 0xFFFFFF) > 0;
}

template<typename Test> bool anyColor(const std::set<QRgb> &colors, Test test)
{
    return std::any_of(colors.begin(), colors.end(), [&](QRgb c) { return test(QColor(c)); });
}

// The leftmost column holding anything but the background.
int firstInk(const QImage &image, int top, int bottom, QColor background)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (background.rgb() & 0xFFFFFF))
                return x;
        }
    }
    return -1;
}

// Lines of one token each, the token of row `moved` (if any) 7 px further right.
ShownLines shownOf(const QStringList &texts, int moved = -1)
{
    QList<ShownLine> lines;
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines.append(lineOf({{texts.at(i), i == moved ? 7 : 0}}));
    return ShownLines::made(lines);
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// The painted practice view: cover style, digit colour, tokens at their measured place,
// whole-line scrolling and its bounds.
class TestPracticeView : public QObject
{
    Q_OBJECT

private slots:
    void coveredWord_isAGreyBlockAndDigitsBlueOnGrey();
    void tokens_arePaintedAtTheirMeasuredX();
    void repaint_followsFontAndColourChanges();
    void topLine_staysWithinTheLastReachableLine();
    void wheelAndKeys_scrollByWholeLinesButArrowsNever();
    void scrollPastLinesToCome_asksForTheRestFirst_data();
    void scrollPastLinesToCome_asksForTheRestFirst();
    void backgroundPicture_movesWithTheText();
    void scrollBar_showsOnlyWhenTheTextFillsTheView();
    void newLines_repaintOnlyWhenARowOnScreenChanges_data();
    void newLines_repaintOnlyWhenARowOnScreenChanges();
};

void TestPracticeView::coveredWord_isAGreyBlockAndDigitsBlueOnGrey()
{
    PracticeView view;
    view.resize(300, 100);
    const QChar mark = QChar(FormatMarks::coverMark);
    view.setLines(ShownLines::made(
        {ShownLine{}, lineOf({{mark + u"hidden"_s + mark, 0}, {u"a 42"_s, 120}})}));
    const QImage image = paint(view);
    const int h = view.lineHeight();
    const QFontMetrics metrics(view.font());

    // The covered word: grey ground with the slightly lighter grey text, nothing else.
    const QRect covered(PracticeView::margin, h, metrics.horizontalAdvance(u"hidden"_s) - 1, h - 1);
    const std::set<QRgb> coverColors = colorsIn(image, covered);
    // Antialiased glyph edges blend the two greys, but nothing leaves their range.
    QVERIFY(hasColor(coverColors, QColor(128, 128, 128)));
    QVERIFY(anyColor(coverColors, [](QColor c) { return c.red() > 132; }));
    QVERIFY(!anyColor(coverColors, [](QColor c) { return c.red() < 128 || c.red() > 139; }));

    // The digits: the digit colour on grey; the letter before them in the text colour.
    const int digitsLeft = PracticeView::margin + 120 + metrics.horizontalAdvance(u"a "_s);
    const QRect digits(digitsLeft, h, metrics.horizontalAdvance(u"42"_s) - 1, h - 1);
    const std::set<QRgb> digitColors = colorsIn(image, digits);
    QVERIFY(anyColor(digitColors, [](QColor c) { return c.blue() - c.red() > 80; }));
    QVERIFY(hasColor(digitColors, QColor(128, 128, 128)));
    const QRect letter(PracticeView::margin + 120, h, metrics.horizontalAdvance(u"a"_s) - 1, h - 1);
    QVERIFY(hasColor(colorsIn(image, letter), Qt::black));
    QVERIFY(!hasColor(colorsIn(image, letter), QColor(128, 128, 128)));
}

void TestPracticeView::tokens_arePaintedAtTheirMeasuredX()
{
    PracticeView view;
    view.resize(400, 60);
    const int h = view.lineHeight();
    view.setLines(ShownLines::made({ShownLine{}, lineOf({{u"W"_s, 150}})}));
    const QImage image = paint(view);
    const int ink = firstInk(image, h, 2 * h, Qt::white);
    // A glyph may start a pixel or two inside its advance, never left of its place.
    QVERIFY2(ink >= PracticeView::margin + 150 && ink <= PracticeView::margin + 153,
             qPrintable(QString::number(ink)));
}

void TestPracticeView::repaint_followsFontAndColourChanges()
{
    // The view keeps its tokens laid out from one paint to the next; none may come back in the
    // old font or colour.
    const QChar mark = QChar(FormatMarks::coverMark);
    const ShownLines lines = ShownLines::made(
        {ShownLine{}, lineOf({{u"word "_s, 0}, {mark + u"word"_s + mark + u", "_s, 60}})});
    PracticeView reused;
    reused.resize(300, 80);
    reused.setLines(lines);
    paint(reused);
    QFont bigger = reused.font();
    bigger.setPointSize(16);
    reused.setFont(bigger);
    reused.setTextColor(Qt::red);

    PracticeView fresh;
    fresh.resize(300, 80);
    fresh.setFont(bigger);
    fresh.setTextColor(Qt::red);
    fresh.setLines(lines);
    QCOMPARE(paint(reused), paint(fresh));
}

void TestPracticeView::topLine_staysWithinTheLastReachableLine()
{
    PracticeView view;
    view.resize(300, 10 * view.lineHeight());
    const QStringList lines = numberedLines(u"line %1"_s, 0, 29);
    view.setPlainLines(lines);
    QSignalSpy scrolled(&view, &PracticeView::topLineChanged);
    view.setTopLine(500);
    // The scroll bar's last position: one line beyond the text's end may show.
    QCOMPARE(view.topLine(), 30 + 1 - 10);
    QCOMPARE(scrolled.count(), 1);
    view.setTopLine(-4);
    QCOMPARE(view.topLine(), 0);
    view.setTopLine(0);
    QCOMPARE(scrolled.count(), 2);
    // A shorter text pulls the top line back.
    view.setTopLine(15);
    view.setPlainLines(lines.mid(0, 12));
    QCOMPARE(view.topLine(), 12 + 1 - 10);
}

void TestPracticeView::wheelAndKeys_scrollByWholeLinesButArrowsNever()
{
    PracticeView view;
    view.resize(300, 10 * view.lineHeight());
    const QStringList lines = numberedLines(u"line %1"_s, 0, 99);
    view.setPlainLines(lines);
    view.setTopLine(20);

    auto wheel = [&view](int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    wheel(-120);
    QCOMPARE(view.topLine(), 23);
    // A fine-grained wheel adds up to a notch before anything moves.
    wheel(60);
    QCOMPARE(view.topLine(), 23);
    wheel(60);
    QCOMPARE(view.topLine(), 20);

    for (Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        QKeyEvent press(QEvent::KeyPress, arrow, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QVERIFY(press.isAccepted());
        QCOMPARE(view.topLine(), 20);
    }
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&view, &pageDown);
    QCOMPARE(view.topLine(), 29);
}

void TestPracticeView::scrollPastLinesToCome_asksForTheRestFirst_data()
{
    QTest::addColumn<int>("key"); // 0: the top line asked for directly
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("expected");

    QTest::newRow("within the start") << 0 << 15 << false << 15;
    QTest::newRow("past the start") << 0 << 60 << true << 60;
    QTest::newRow("page down to the start's end") << int(Qt::Key_PageDown) << 0 << true << 29;
    QTest::newRow("control end") << int(Qt::Key_End) << 0 << true << 100 + 1 - 10;
}

void TestPracticeView::scrollPastLinesToCome_asksForTheRestFirst()
{
    QFETCH(int, key);
    QFETCH(int, line);
    QFETCH(bool, asked);
    QFETCH(int, expected);
    PracticeView view;
    view.resize(300, 10 * view.lineHeight());
    const QStringList lines = numberedLines(u"line %1"_s, 0, 99);
    view.setPlainLines(lines.mid(0, 30));
    view.setLinesToCome(true);
    view.setTopLine(20);
    int wanted = 0;
    connect(&view, &PracticeView::restWanted, &view, [&] {
        ++wanted;
        view.setPlainLines(lines);
    });
    if (key == 0) {
        view.setTopLine(line);
    } else {
        QKeyEvent press(QEvent::KeyPress, key,
                        key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
    }
    QCOMPARE(wanted, asked ? 1 : 0);
    QCOMPARE(view.topLine(), expected);
}

void TestPracticeView::newLines_repaintOnlyWhenARowOnScreenChanges_data()
{
    // Rows 5 to 15 are on screen, the last one cut by the lower edge.
    QTest::addColumn<QString>("kinds"); // of the lines before and after: shown or plain
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("moved");
    QTest::addColumn<bool>("repainted");
    const QStringList start = numberedLines(u"line %1"_s, 0, 29);
    const QStringList whole = numberedLines(u"line %1"_s, 0, 99);
    QStringList belowChanged = whole;
    belowChanged[16] = u"other"_s;
    QStringList topChanged = whole;
    topChanged[5] = u"other"_s;
    QStringList edgeChanged = whole;
    edgeChanged[15] = u"other"_s;
    QTest::newRow("the rest of the text") << u"shown shown"_s << start << whole << -1 << false;
    QTest::newRow("a row below the view")
        << u"shown shown"_s << whole << belowChanged << -1 << false;
    QTest::newRow("the top row") << u"shown shown"_s << whole << topChanged << -1 << true;
    QTest::newRow("the row the edge cuts")
        << u"shown shown"_s << whole << edgeChanged << -1 << true;
    QTest::newRow("a word moved") << u"shown shown"_s << whole << whole << 9 << true;
    QTest::newRow("a row more on screen")
        << u"shown shown"_s << start.mid(0, 15) << start << -1 << true;
    QTest::newRow("plain, the rest") << u"plain plain"_s << start << whole << -1 << false;
    QTest::newRow("plain, the top row") << u"plain plain"_s << whole << topChanged << -1 << true;
    QTest::newRow("plain, then shown") << u"plain shown"_s << whole << whole << -1 << true;
    QTest::newRow("shown, then plain") << u"shown plain"_s << whole << whole << -1 << true;
}

void TestPracticeView::newLines_repaintOnlyWhenARowOnScreenChanges()
{
    QFETCH(QString, kinds);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, moved);
    QFETCH(bool, repainted);
    const auto set = [](PracticeView &view, const QString &kind, const QStringList &lines,
                        int movedRow) {
        if (kind == u"plain"_s)
            view.setPlainLines(lines);
        else
            view.setLines(shownOf(lines, movedRow));
    };
    PracticeView view;
    view.resize(300, 10 * view.lineHeight() + view.lineHeight() / 2);
    set(view, kinds.section(u' ', 0, 0), before, -1);
    view.setTopLine(5);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    PaintCounter counter;
    view.installEventFilter(&counter);
    set(view, kinds.section(u' ', 1, 1), after, moved);
    QCoreApplication::processEvents();
    QCOMPARE(view.topLine(), 5);
    QCOMPARE(counter.paints > 0, repainted);
}

void TestPracticeView::backgroundPicture_movesWithTheText()
{
    PracticeView view;
    view.resize(200, 100);
    QStringList lines(40, QString());
    view.setPlainLines(lines);
    // Rows alternate, so the picture's phase at the top shows how far it has moved.
    QImage picture(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            picture.setPixel(x, y, y == 0 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    }
    view.setBackgroundPicture(picture);
    const int h = view.lineHeight();
    QCOMPARE(paint(view).pixel(3, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    view.setTopLine(1);
    const QImage moved = paint(view);
    // The picture's first row is now h pixels above the view's top, so it shows again at
    // 100 - h.
    QCOMPARE(moved.pixel(3, 0) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
    QCOMPARE(moved.pixel(3, 100 - h) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    view.setBackgroundPicture(QImage());
    QCOMPARE(paint(view).pixel(3, 100 - h) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
}

void TestPracticeView::scrollBar_showsOnlyWhenTheTextFillsTheView()
{
    QWidget host;
    LineScrollBar bar(LineScrollBar::Look::Light, &host);
    bar.resize(LineScrollBar::barWidth(LineScrollBar::Look::Light), 230);
    host.show();
    const int h = 20; // ten lines fit a view 200 high
    // As the practice view's bar follows it.
    auto sync = [&](int lines) {
        const int last = LineScrolling::lastTopLine(lines, 10);
        const int thumb = LineScrolling::shownShareThumb(200, h, lines, bar.grooveLength());
        bar.follow({lines, 10, LineScrolling::pageStepForThumb(thumb, last, bar.grooveLength()),
                    bar.value(), last});
    };
    sync(9);
    QVERIFY(!bar.isVisible());
    // Exactly full: a bar with a range of one line.
    sync(10);
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.maximum(), 1);
    QSignalSpy moved(&bar, &QScrollBar::valueChanged);
    bar.setValue(1);
    sync(5);
    QCOMPARE(bar.maximum(), 0);
    // The synchronisation itself reports no scroll.
    QCOMPARE(moved.count(), 1);
    // A long text: the thumb's share of the groove is about the share of the text shown.
    sync(100);
    QCOMPARE(bar.maximum(), 91);
    const double share = double(bar.pageStep()) / (bar.maximum() + bar.pageStep());
    QVERIFY2(qAbs(share - 0.1) < 0.02, qPrintable(QString::number(share)));
}

QTEST_MAIN(TestPracticeView)
#include "tst_practice_view.moc"
