#include "practice/display_layout.h"
#include "practice/parallel_layout.h"

#include <QFont>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Long paragraphs that wrap, empty lines, CR LF and bare LF endings, a lone CR inside a line.
QString mixedText(bool endsWithBreak)
{
    QString text;
    for (int i = 0; i < 900; ++i) {
        switch (i % 6) {
        case 0:
            text += u"short line "_s + QString::number(i) + u"\r\n"_s;
            break;
        case 1:
            text += u"\r\n"_s;
            break;
        case 2:
            for (int w = 0; w < 40; ++w)
                text += u"wrapping-words, and more "_s;
            text += u"\n"_s;
            break;
        case 3:
            text += u"a lone \r inside\n"_s;
            break;
        case 4:
            text += u"\n"_s;
            break;
        default:
            text += QString(300, u'x') + u"\r\n"_s;
            break;
        }
    }
    // Lines of every length around the width, so that some just fit and some just do not.
    for (int n = 1; n < 160; ++n) {
        QString line;
        for (int k = 0; k < n; ++k)
            line += (k % 7 == 6) ? u' ' : QChar(u'a' + k % 26);
        text += line + u"\r\n"_s;
    }
    text += u"tab\there, soft\u00ADhyphen, emoji \U0001F600 and the end"_s;
    if (endsWithBreak)
        text += u"\r\n"_s;
    return text;
}

} // namespace

// The quick layout must give exactly the view's own layout, wherever the pieces are cut and
// however close a line comes to the width.
class TestParallelLayout : public QObject
{
    Q_OBJECT

private slots:
    void pieces_giveTheSameLinesAsOnePass_data();
    void pieces_giveTheSameLinesAsOnePass();
};

void TestParallelLayout::pieces_giveTheSameLinesAsOnePass_data()
{
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("endsWithBreak");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("family");
    QTest::newRow("one pass") << 1 << false << qreal(400) << u"Courier New"_s;
    QTest::newRow("2 pieces") << 2 << false << qreal(400) << u"Courier New"_s;
    QTest::newRow("3 pieces, final break") << 3 << true << qreal(400) << u"Courier New"_s;
    QTest::newRow("7 pieces, narrow") << 7 << false << qreal(90) << u"Courier New"_s;
    QTest::newRow("more pieces than paragraphs need")
        << 64 << true << qreal(616) << u"Courier New"_s;
    QTest::newRow("proportional, one pass") << 1 << true << qreal(333) << u"Arial"_s;
    QTest::newRow("proportional, 5 pieces") << 5 << false << qreal(500) << u"Arial"_s;
}

void TestParallelLayout::pieces_giveTheSameLinesAsOnePass()
{
    QFETCH(int, pieces);
    QFETCH(bool, endsWithBreak);
    QFETCH(qreal, width);
    QFETCH(QString, family);
    QFont font(family);
    font.setPointSize(10);
    font.setBold(true);
    const QString text = mixedText(endsWithBreak);
    QVERIFY(text.size() >= ParallelLayout::minimumParallelSize);
    // Below the size for threads the same rules apply on one thread.
    const QString shortText = text.left(3000);
    QCOMPARE(ParallelLayout::wrapDisplayLines(shortText, font, width, pieces),
             DisplayLayout::wrapDisplayLines(shortText, font, width));
    const QStringList serial = DisplayLayout::wrapDisplayLines(text, font, width);
    const QStringList parallel = ParallelLayout::wrapDisplayLines(text, font, width, pieces);
    QCOMPARE(parallel.size(), serial.size());
    QCOMPARE(parallel, serial);
}

QTEST_MAIN(TestParallelLayout)
#include "tst_parallel_layout.moc"
