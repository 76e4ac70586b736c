#include "practice/display_layout.h"
#include "practice/font_text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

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

private:
    QFont m_font;
};

void TstDisplayLayout::initTestCase()
{
    m_font = QFont(u"Courier New"_s);
    m_font.setPixelSize(13);
}

void TstDisplayLayout::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty text: the blank line only") << QString() << QStringList{QString()};
    QTest::newRow("CR LF") << u"a\r\nb"_s << QStringList{QString(), u"a"_s, u"b"_s};
    QTest::newRow("LF") << u"a\nb"_s << QStringList{QString(), u"a"_s, u"b"_s};
    QTest::newRow("final line break left out") << u"a\r\n"_s << QStringList{QString(), u"a"_s};
    QTest::newRow("empty lines kept")
        << u"a\r\n\r\nb\r\n\r\n"_s << QStringList{QString(), u"a"_s, QString(), u"b"_s, QString()};
    QTest::newRow("only a line break") << u"\r\n"_s << QStringList{QString(), QString()};
}

void TstDisplayLayout::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(DisplayLayout::wrapDisplayLines(text, m_font, 600), lines);
}

void TstDisplayLayout::wrapsAtWordsThenAnywhere()
{
    const QFontMetricsF metrics(m_font);
    const qreal width = metrics.horizontalAdvance(u"aaaa bbbb "_s) + 1;
    const QString text = u"aaaa bbbb cccc dddd"_s;
    const QStringList lines = DisplayLayout::wrapDisplayLines(text, m_font, width);
    QCOMPARE(lines, (QStringList{QString(), u"aaaa bbbb "_s, u"cccc dddd"_s}));

    // A word longer than the line is broken, and nothing is lost.
    const QString longWord(40, u'x');
    const QStringList broken = DisplayLayout::wrapDisplayLines(longWord, m_font, width);
    QVERIFY(broken.size() > 2);
    QCOMPARE(broken.mid(1).join(QString()), longWord);
    for (const QString &line : broken.mid(1))
        QVERIFY(metrics.horizontalAdvance(line) <= width);

    // No usable width still gives every character back.
    QCOMPARE(DisplayLayout::wrapDisplayLines(u"abc"_s, m_font, 0).mid(1).join(QString()), u"abc"_s);
}

void TstDisplayLayout::manyLines_andOneHugeLine()
{
    const QString manyEmpty = QString(u"\r\n"_s).repeated(100000);
    QCOMPARE(DisplayLayout::wrapDisplayLines(manyEmpty, m_font, 600).size(), 100001);

    QString huge;
    while (huge.size() < 2 * 1024 * 1024)
        huge += u"lorem ipsum dolor sit amet "_s;
    const QStringList lines = DisplayLayout::wrapDisplayLines(huge, m_font, 616);
    QVERIFY(lines.size() > 1000);
    QCOMPARE(lines.mid(1).join(QString()), huge);
}

void TstDisplayLayout::fontMeasure_matchesTheFont()
{
    const FontTextMeasure measure(m_font);
    const QFontMetricsF metrics(m_font);
    for (const QString &token : {u"Hello, "_s, u"world!"_s, u"\u00E9t\u00E9 "_s, u"Hello, "_s}) {
        QCOMPARE(measure.width(token), qRound(metrics.horizontalAdvance(token)));
    }
    QCOMPARE(measure.width(QString()), 0);
}

QTEST_MAIN(TstDisplayLayout)
#include "tst_display_layout.moc"
