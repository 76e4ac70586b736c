/*
 * Passes mixed text to GraphemeClusters::boundaries() and compares the list of cluster edges with
 * the expected one. The edges are positions in UTF-16 units and include both ends of the text.
 * Each data row holds one text with its edges, and boundaries() checks it.
 */
#include "storage/grapheme_clusters.h"

#include <QTest>

using namespace Qt::StringLiterals;

// What counts as one character: Unicode's extended grapheme clusters over mixed scripts and
// emoji, where Qt's own finder goes wrong.
class TstGraphemeClusters : public QObject
{
    Q_OBJECT

private slots:
    void boundaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("bounds");
        using B = QList<qsizetype>;
        // Start and end fall together, so an empty text has one edge and not none.
        QTest::newRow("empty") << QString() << B{0};
        QTest::newRow("plain letters") << u"abc"_s << B{0, 1, 2, 3};
        // The emoji lies beyond U+FFFF and takes two units, so the letter after it runs from 2 to
        // 3.
        QTest::newRow("emoji, then devanagari") << u"\U0001F600\u0928"_s << B{0, 2, 3};
        QTest::newRow("heart with its selector, then devanagari")
            << u"\u2764\uFE0F\u0928"_s << B{0, 2, 3};
        // Two units, one for the joiner and two more make one cluster of five.
        QTest::newRow("joined emoji, then thai")
            << u"\U0001F469\u200D\U0001F4BB\u0E01"_s << B{0, 5, 6};
        QTest::newRow("emoji, then bengali") << u"\U0001F600\u0995"_s << B{0, 2, 3};
        QTest::newRow("emoji, then tamil") << u"\U0001F600\u0B95"_s << B{0, 2, 3};
        QTest::newRow("emoji, then khmer") << u"\U0001F600\u1780"_s << B{0, 2, 3};
        QTest::newRow("emoji, then a flag") << u"\U0001F600\U0001F1E9\U0001F1EA"_s << B{0, 2, 6};
        QTest::newRow("letter, emoji, flag")
            << u"x\U0001F600\U0001F1E9\U0001F1EA"_s << B{0, 1, 3, 7};
        // A flag is two regional indicators of two units each; a run of four must be cut after the
        // second.
        QTest::newRow("two flags") << u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"_s << B{0, 4, 8};
        QTest::newRow("combining accent") << u"e\u0301x"_s << B{0, 2, 3};
        QTest::newRow("devanagari conjunct") << u"\u0915\u094D\u0937"_s << B{0, 3};
        // The last cluster holds a letter, the virama, a second letter and its vowel sign: units 2
        // to 6.
        QTest::newRow("devanagari word with a conjunct")
            << u"\u0928\u092E\u0938\u094D\u0924\u0947"_s << B{0, 1, 2, 6};
        // Tamil writes its virama visibly: no conjunct joins there.
        QTest::newRow("tamil virama") << u"\u0B95\u0BCD\u0BB7"_s << B{0, 2, 3};
    }

    void boundaries()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, bounds);
        QCOMPARE(GraphemeClusters::boundaries(text), bounds);
    }
};

QTEST_GUILESS_MAIN(TstGraphemeClusters)
#include "tst_grapheme_clusters.moc"
