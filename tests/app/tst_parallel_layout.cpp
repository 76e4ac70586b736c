/*
 * Wraps one generated text twice, once through DisplayLayout in a single pass and once through
 * ParallelLayout with a given number of pieces, and compares the two line lists. The data rows
 * choose the piece count, the wrapping width and whether the text ends in a line break. The single
 * pass serves as the reference, so no expected lines are written down here.
 */
#include "app/parallel_layout.h"
#include "practice/display_layout.h"

#include <QFont>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Long paragraphs that wrap, empty lines, CR LF and bare LF endings, a lone CR inside a line.
QString mixedText(bool endsWithBreak)
{
    QString text;
    // Six kinds of paragraph take turns, 150 of each, which comes to roughly 200,000 characters.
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
            // 300 letters without a space offer no word boundary, so a narrow width has to break
            // inside the run.
            text += QString(300, u'x') + u"\r\n"_s;
            break;
        }
    }
    text += u"the end"_s;
    if (endsWithBreak)
        text += u"\r\n"_s;
    return text;
}

} // namespace

// The layout in pieces must give exactly the one-thread layout, wherever the cuts fall.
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
    QTest::newRow("2 pieces") << 2 << false << qreal(400);
    QTest::newRow("3 pieces, final break") << 3 << true << qreal(400);
    QTest::newRow("7 pieces, narrow") << 7 << false << qreal(90);
    QTest::newRow("more pieces than paragraphs need") << 64 << true << qreal(616);
}

void TestParallelLayout::pieces_giveTheSameLinesAsOnePass()
{
    QFETCH(int, pieces);
    QFETCH(bool, endsWithBreak);
    QFETCH(qreal, width);
    QFont font(u"Courier New"_s);
    font.setPointSize(10);
    font.setBold(true);
    const QString text = mixedText(endsWithBreak);
    // A text under this minimum might not be worth splitting, and the comparison would then prove
    // little.
    QVERIFY(text.size() >= ParallelLayout::minimumParallelSize);
    const QStringList serial = DisplayLayout::wrapDisplayLines(text, font, width);
    const QStringList parallel = ParallelLayout::wrapDisplayLines(text, font, width, pieces);
    // A differing line count fails here, before the contents are compared.
    QCOMPARE(parallel.size(), serial.size());
    QCOMPARE(parallel, serial);
}

QTEST_MAIN(TestParallelLayout)
#include "tst_parallel_layout.moc"
