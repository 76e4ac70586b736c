#include "practice/font_text_measure.h"
#include "practice/parallel_layout.h"
#include "practice/width_cache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

using namespace Qt::StringLiterals;

// The widths one font's layout and render share: the count shortcut of a fixed-pitch font must
// give what shaping gives, the layout's widths must be the render's, and a font met before
// keeps its widths.
class TstWidthCache : public QObject
{
    Q_OBJECT

private slots:
    void fixedPitch_matchesShaping_data();
    void fixedPitch_matchesShaping();
    void proportionalFont_isShaped();
    void layoutWidths_areTheRendersWidths();
    void fontsMetBefore_keepTheirWidths();
};

void TstWidthCache::fixedPitch_matchesShaping_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    for (int size : {5, 8, 10, 12, 15, 20}) {
        QTest::addRow("%d pt", size) << size << false << false;
        QTest::addRow("%d pt bold italic", size) << size << true << true;
    }
}

void TstWidthCache::fixedPitch_matchesShaping()
{
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFont font(u"Courier New"_s);
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    const WidthCache cache(font);
    const QFontMetricsF metrics(font);
    // Ligatures, kerning pairs and marks that shaping could merge or move, and every character
    // the shortcut may take, alone and in pairs.
    QStringList texts{u"fi"_s,      u"ffl"_s,     u"--> <= != =="_s, u"AV To Wa"_s,
                      u"naïve, "_s, u"élan — "_s, u"don't"_s,        u"well-known; "_s,
                      u"1990."_s,   u"«»‘’“”…"_s, u"ÆæØøßĳŁł"_s,     u"www...,,,"_s};
    QString all;
    for (char16_t c = 0x20; c < 0x2060; ++c) {
        if (cache.fixedPitchAdvance(QStringView(&c, 1)))
            all += QChar(c);
    }
    // The shortcut is in force for the default font's plain letters.
    QVERIFY(all.contains(u'a') && all.contains(u'é') && all.contains(u'—'));
    for (qsizetype i = 0; i + 1 < all.size(); i += 2)
        texts.append(all.mid(i, 2) + all.mid(all.size() - 1 - i, 1));
    texts.append(all);
    for (const QString &text : std::as_const(texts)) {
        const std::optional<qreal> pitched = cache.fixedPitchAdvance(text);
        if (pitched)
            QCOMPARE(*pitched, metrics.horizontalAdvance(text));
    }
    // What the shortcut must not take.
    for (const QString &text : {u"e\u0301"_s, u"soft\u00ADhyphen"_s, u"tab\there"_s,
                                u"\U0001F600"_s, u"नमस"_s, u"日本"_s})
        QVERIFY2(!cache.fixedPitchAdvance(text), qPrintable(text));
}

void TstWidthCache::proportionalFont_isShaped()
{
    QFont font(u"Arial"_s);
    font.setPointSize(10);
    QVERIFY(!WidthCache(font).fixedPitchAdvance(u"abc"_s));
    const FontTextMeasure measure(font);
    const QFontMetricsF metrics(font);
    for (const QString &token : {u"AVAV "_s, u"Tom, "_s, u"river "_s, u"AVAV "_s})
        QCOMPARE(measure.width(token), qRound(metrics.horizontalAdvance(token)));
}

void TstWidthCache::layoutWidths_areTheRendersWidths()
{
    QFont font(u"Arial"_s);
    font.setPointSize(13);
    font.setKerning(false);
    WidthCache::dropAll();
    QString text;
    for (int i = 0; text.size() < 3 * ParallelLayout::minimumParallelSize; ++i)
        text += u"Quiet river, "_s % QString::number(i % 97) % u" whispered AVAVA\r\n"_s;
    ParallelLayout::wrapDisplayLines(text, font, 800, 4);
    // The parts the threads measured are in the font's cache, with the widths of the font.
    const std::shared_ptr<WidthCache> cache = WidthCache::forFont(font);
    const QFontMetricsF metrics(font);
    for (const QString &part : {u"Quiet "_s, u"river, "_s, u"whispered "_s, u"AVAVA"_s}) {
        const std::optional<qreal> known = cache->find(part);
        QVERIFY2(known, qPrintable(part));
        QCOMPARE(*known, metrics.horizontalAdvance(part));
    }
}

void TstWidthCache::fontsMetBefore_keepTheirWidths()
{
    WidthCache::dropAll();
    QFont font(u"Arial"_s);
    font.setPointSize(10);
    const std::shared_ptr<WidthCache> first = WidthCache::forFont(font);
    QFont larger = font;
    larger.setPointSize(11);
    QVERIFY(WidthCache::forFont(larger) != first);
    QCOMPARE(WidthCache::forFont(font), first);
    // The least recently used font goes once more fonts than the limit were met.
    for (int size = 12; size < 12 + WidthCache::fontLimit; ++size) {
        QFont other = font;
        other.setPointSize(size);
        WidthCache::forFont(other);
    }
    QVERIFY(WidthCache::forFont(font) != first);
}

QTEST_MAIN(TstWidthCache)
#include "tst_width_cache.moc"
