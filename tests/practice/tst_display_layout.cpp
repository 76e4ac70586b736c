/*
 * Checks how DisplayLayout::wrapDisplayLines cuts a text into display lines: an empty line first,
 * then the pieces of each paragraph without their line breaks. Since blanks at a wrap stay on the
 * line they end, joining the pieces must give a paragraph back, and several tests rely on that.
 * Long paragraphs are compared line by line with a plain QTextLayout pass over the whole
 * paragraph. A smaller test holds FontTextMeasure to the font's own metrics.
 */
#include "practice/display_layout.h"
#include "practice/font_text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;

// Wrapping the current text into display lines the way the view lays it out, and measuring
// tokens in the view's font.
class TstDisplayLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineBreaks_data();
    void lineBreaks();
    void wrapsAtWordsThenAnywhere();
    void manyLines_andOneHugeLine();
    void fontMeasure_matchesTheFont();
    void longParagraph_givesTheLinesOfOnePass_data();
    void longParagraph_givesTheLinesOfOnePass();
    void wordWiderThanFixedPointWidths_isWrapped();

private:
    // Set once before the tests and only read by them. The tests of long paragraphs and very wide
    // words build fonts of their own.
    QFont m_font;
};

void TstDisplayLayout::initTestCase()
{
    m_font = QFont(u"Courier New"_s);
    // A size in pixels, unlike one in points, does not change with the resolution of the screen.
    m_font.setPixelSize(13);
}

void TstDisplayLayout::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Each expected list begins with the empty line that comes before the text, so even an empty
    // text gives one line.
    QTest::newRow("empty text: the blank line only") << QString() << QStringList{QString()};
    QTest::newRow("CR LF") << u"a\r\nb"_s << QStringList{QString(), u"a"_s, u"b"_s};
    QTest::newRow("LF") << u"a\nb"_s << QStringList{QString(), u"a"_s, u"b"_s};
    QTest::newRow("final line break left out") << u"a\r\n"_s << QStringList{QString(), u"a"_s};
    QTest::newRow("empty lines kept")
        << u"a\r\n\r\nb\r\n\r\n"_s << QStringList{QString(), u"a"_s, QString(), u"b"_s, QString()};
    // A line break ends a line and does not open another, so one break gives one empty line after
    // the one in front.
    QTest::newRow("only a line break") << u"\r\n"_s << QStringList{QString(), QString()};
}

void TstDisplayLayout::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // At 600 pixels these one-letter lines are far from wrapping, so only the line breaks cut the
    // text.
    QCOMPARE(DisplayLayout::wrapDisplayLines(text, m_font, 600), lines);
}

void TstDisplayLayout::wrapsAtWordsThenAnywhere()
{
    const QFontMetricsF metrics(m_font);
    // Room for ten characters and one pixel to spare. "aaaa bbbb " just fits with its trailing
    // blank, while "cccc" would need fourteen.
    const qreal width = metrics.horizontalAdvance(u"aaaa bbbb "_s) + 1;
    const QString text = u"aaaa bbbb cccc dddd"_s;
    const QStringList lines = DisplayLayout::wrapDisplayLines(text, m_font, width);
    QCOMPARE(lines, (QStringList{QString(), u"aaaa bbbb "_s, u"cccc dddd"_s}));

    // A word longer than the line is broken, and nothing is lost.
    const QString longWord(40, u'x');
    const QStringList broken = DisplayLayout::wrapDisplayLines(longWord, m_font, width);
    // The empty line in front and at least two pieces of the word.
    QVERIFY(broken.size() > 2);
    QCOMPARE(broken.mid(1).join(QString()), longWord);
    for (const QString &line : broken.mid(1))
        QVERIFY(metrics.horizontalAdvance(line) <= width);

    // No usable width still gives every character back.
    QCOMPARE(DisplayLayout::wrapDisplayLines(u"abc"_s, m_font, 0).mid(1).join(QString()), u"abc"_s);
}

void TstDisplayLayout::manyLines_andOneHugeLine()
{
    // One hundred thousand breaks give as many empty lines, plus the one in front.
    const QString manyEmpty = QString(u"\r\n"_s).repeated(100000);
    QCOMPARE(DisplayLayout::wrapDisplayLines(manyEmpty, m_font, 600).size(), 100001);

    QString huge;
    // More than two million characters without a line break, so all of it is a single paragraph.
    while (huge.size() < 2 * 1024 * 1024)
        huge += u"lorem ipsum dolor sit amet "_s;
    const QStringList lines = DisplayLayout::wrapDisplayLines(huge, m_font, 616);
    QVERIFY(lines.size() > 1000);
    // No separator is needed for the join, as the blank at each wrap is still at the end of its
    // line.
    QCOMPARE(lines.mid(1).join(QString()), huge);
}

void TstDisplayLayout::fontMeasure_matchesTheFont()
{
    const FontTextMeasure measure(m_font);
    const QFontMetricsF metrics(m_font);
    // "Hello, " comes twice, so measuring the same token again must give the same width.
    for (const QString &token : {u"Hello, "_s, u"world!"_s, u"\u00E9t\u00E9 "_s, u"Hello, "_s}) {
        // Widths are whole pixels, rounded to the nearest from the fractional advance of the font.
        QCOMPARE(measure.width(token), qRound(metrics.horizontalAdvance(token)));
    }
    QCOMPARE(measure.width(QString()), 0);
}

namespace {

// The line breaker over the whole paragraph at once, as the view laid text out before long
// paragraphs went in pieces.
QStringList onePass(const QString &paragraph, const QFont &font, qreal width)
{
    QStringList lines;
    QTextLayout layout;
    // The options come from the same function the wrapping uses, so a difference in the lines
    // comes from how the paragraph is cut up and not from the settings.
    DisplayLayout::setUpLineBreaker(layout, font);
    layout.setText(paragraph);
    layout.beginLayout();
    // createLine() returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what fills the line with text, so it has to come before its start
        // and length are read.
        line.setLineWidth(width);
        lines.append(paragraph.sliced(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// Words drawn from `words` joined by blanks, with an unbreakable run of `runLength` characters
// now and then, `length` characters in all.
QString paragraphOf(const QStringList &words, qsizetype length, qsizetype runLength = 0)
{
    // The fixed seed gives the same paragraph on each run, so a failing row can be repeated.
    QRandomGenerator random(7);
    QString text;
    while (text.size() < length) {
        // About one word in forty is preceded by a run. With a run length of 0 the test stops at
        // its first half and draws no random number.
        if (runLength > 0 && random.bounded(40) == 0)
            text += QString(runLength, u'z') + u' ';
        text += words.at(random.bounded(int(words.size()))) + u' ';
    }
    // The last word may overshoot the length, so the cut can fall inside it.
    return text.left(length);
}

} // namespace

void TstDisplayLayout::longParagraph_givesTheLinesOfOnePass_data()
{
    // The rows vary what could make a paragraph laid out in pieces differ from one pass: few or no
    // blanks to cut at, words wider than a line, scripts that shape letters together, mixed
    // directions, and tabs, whose width depends on where they stand in the line.
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("width");
    const QStringList latin{u"the"_s,      u"river"_s, u"naïve"_s, u"well-known"_s, u"—"_s,
                            u"whisper,"_s, u"1990"_s,  u"a"_s,     u"élan;"_s,      u"forgotten"_s};
    QTest::newRow("prose, fixed pitch")
        << paragraphOf(latin, 30000) << u"Courier New"_s << qreal(616);
    QTest::newRow("prose, proportional") << paragraphOf(latin, 30000) << u"Arial"_s << qreal(500);
    QTest::newRow("prose, narrow") << paragraphOf(latin, 12000) << u"Arial"_s << qreal(37);
    QTest::newRow("one unbreakable run") << QString(20000, u'x') << u"Courier New"_s << qreal(616);
    QTest::newRow("runs longer than a line among words")
        << paragraphOf(latin, 30000, 900) << u"Arial"_s << qreal(300);
    // Eight words of 3000 characters, each far wider than 400 pixels, so lines break inside words
    // and blanks are rare.
    QTest::newRow("blanks every few thousand")
        << QString(QString(3000, u'q') + u' ').repeated(8) << u"Courier New"_s << qreal(400);
    QTest::newRow("no blanks, ideographs")
        << QString(u"日本語の文章は空白なしで続く。"_s).repeated(800) << u"Arial"_s << qreal(450);
    QTest::newRow("Devanagari with digits")
        << paragraphOf({u"नमस्ते"_s, u"0000000000"_s, u"क्षत्रिय"_s, u"हिन्दी"_s, u"42"_s}, 20000)
        << u"Courier New"_s << qreal(300);
    QTest::newRow("Hebrew and Latin")
        << paragraphOf({u"שלום"_s, u"עולם"_s, u"and"_s, u"peace"_s, u"(1)"_s}, 20000) << u"Arial"_s
        << qreal(333);
    QTest::newRow("tabs") << paragraphOf({u"a\tb"_s, u"\tcol"_s, u"word"_s}, 20000)
                          << u"Courier New"_s << qreal(400);
}

void TstDisplayLayout::longParagraph_givesTheLinesOfOnePass()
{
    QFETCH(QString, paragraph);
    QFETCH(QString, family);
    QFETCH(qreal, width);
    QFont font(family);
    font.setPointSize(10);
    // onePass() returns only the lines of the paragraph, so the empty line in front is added here.
    QStringList expected{QString()};
    expected.append(onePass(paragraph, font, width));
    const QStringList lines = DisplayLayout::wrapDisplayLines(paragraph, font, width);
    // Comparing the counts first gives a plain message when lines are missing or added, before the
    // contents are compared.
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(lines, expected);
}

void TstDisplayLayout::wordWiderThanFixedPointWidths_isWrapped()
{
    // More pixels than the line breaker's fixed-point widths hold (2^31 / 64).
    QFont font(u"Courier New"_s);
    font.setPixelSize(1000);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(u'x');
    // The limit is 2^31 / 64 = 33,554,432 pixels, and 40 million lies past it. If a character were
    // 600 pixels wide, the word would have 66,666 of them.
    const qsizetype length = qsizetype(40e6 / advance);
    const QString word(length, u'x');
    // Twenty characters to a line, with a pixel to spare against rounding.
    const qreal width = 20 * advance + 1;
    const QStringList lines = DisplayLayout::wrapDisplayLines(word, font, width);
    // The division rounds up, so a last, shorter line counts too: 66,666 characters would give
    // 3,334 lines, and the empty one in front makes 3,335.
    QCOMPARE(lines.size(), 1 + (length + 19) / 20);
    QCOMPARE(lines.at(1), QString(20, u'x'));
    QCOMPARE(lines.mid(1).join(QString()).size(), length);
}

QTEST_MAIN(TstDisplayLayout)
#include "tst_display_layout.moc"
