#include "practice/word_list.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The word list: tokens of all display lines, one marker per line break, and the mask rule.
class TstWordList : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void lineReadingLikeTheMarker_staysAToken();
    void resizeMask_keepsValuesByPosition();
    void manyEmptyLines_giveOnlyMarkers();
};

namespace {
const QString marker = WordList::lineBreakMarker;
}

void TstWordList::build_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("tokenCounts");

    QTest::newRow("no lines") << QStringList{} << QStringList{} << QList<int>{};
    QTest::newRow("blank line only") << QStringList{QString()} << QStringList{} << QList<int>{0};
    QTest::newRow("empty, A, B c")
        << QStringList{QString(), u"A"_s, u"B c"_s}
        << QStringList{marker, u"A"_s, marker, u"B "_s, u"c"_s} << QList<int>{0, 1, 2};
    QTest::newRow("empty line in between gives two markers")
        << QStringList{u"a"_s, QString(), u"b"_s} << QStringList{u"a"_s, marker, marker, u"b"_s}
        << QList<int>{1, 0, 1};
    QTest::newRow("leading separators go to the first token")
        << QStringList{u"  Hello, world!"_s} << QStringList{u"  Hello, "_s, u"world!"_s}
        << QList<int>{2};
    QTest::newRow("separator-only lines are lost")
        << QStringList{u"..."_s, u"* * *"_s, u"--"_s, u"   "_s}
        << QStringList{marker, marker, marker} << QList<int>{0, 0, 0, 0};
    QTest::newRow("tab stays in the token")
        << QStringList{u"\tone\ttwo"_s} << QStringList{u"\tone\t"_s, u"two"_s} << QList<int>{2};
}

void TstWordList::build()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, tokenCounts);
    const WordList list = WordList::build(lines);
    QCOMPARE(list.entries(), entries);
    QCOMPARE(list.lineTokenCounts(), tokenCounts);
    for (qsizetype k = 0; k < list.size(); ++k)
        QCOMPARE(list.isLineBreak(k), list.at(k) == marker);
    // Joined back, every line that has a word comes back unchanged.
    qsizetype k = 0;
    for (const QString &line : lines) {
        QString joined;
        while (k < list.size() && !list.isLineBreak(k))
            joined += list.at(k++);
        ++k;
        if (!joined.isEmpty())
            QCOMPARE(joined, line);
    }
}

void TstWordList::lineReadingLikeTheMarker_staysAToken()
{
    const WordList list = WordList::build({u"a"_s, marker, QString(), u"b"_s});
    QCOMPARE(list.entries(), (QStringList{u"a"_s, marker, marker, marker, marker, u"b"_s}));
    const QList<bool> breaks = {false, true, false, true, true, false};
    for (qsizetype k = 0; k < list.size(); ++k)
        QCOMPARE(list.isLineBreak(k), breaks.at(k));
    QCOMPARE(list.lineTokenCounts(), (QList<int>{1, 1, 0, 1}));
}

void TstWordList::resizeMask_keepsValuesByPosition()
{
    QList<bool> mask{true, false, true};
    WordList::resizeMask(mask, 5);
    QCOMPARE(mask, (QList<bool>{true, false, true, false, false}));
    WordList::resizeMask(mask, 2);
    QCOMPARE(mask, (QList<bool>{true, false}));
}

void TstWordList::manyEmptyLines_giveOnlyMarkers()
{
    const WordList list = WordList::build(QStringList(100000, QString()));
    QCOMPARE(list.size(), 99999);
    QCOMPARE(list.lineCount(), 100000);
}

QTEST_GUILESS_MAIN(TstWordList)
#include "tst_word_list.moc"
