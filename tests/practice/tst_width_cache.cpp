#include "practice/font_text_measure.h"
#include "practice/parallel_layout.h"
#include "practice/width_cache.h"
#include "practice_font_row.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <thread>
#include <vector>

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
    void fixedPitch_answersWhileThePoolIsBusy();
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
    const QFont font = practiceFontOfRow();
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

// The characters of the pitch are measured on the pool; with every pool thread taken, the
// threads that ask measure them themselves instead of waiting for a pool thread, and all of them
// get what a cache measured alone gives.
void TstWidthCache::fixedPitch_answersWhileThePoolIsBusy()
{
    QFont font(u"Courier New"_s);
    font.setPointSize(11);
    const QString text = u"Quiet river, naïve élan — whispered"_s;
    const std::optional<qreal> alone = WidthCache(font).fixedPitchAdvance(text);
    QVERIFY(alone);

    QThreadPool *pool = QThreadPool::globalInstance();
    QSemaphore release;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool->start([&release] { release.acquire(); });
    {
        const WidthCache cache(font);
        std::vector<std::optional<qreal>> answers(4);
        std::vector<std::thread> askers;
        for (std::size_t i = 1; i < answers.size(); ++i)
            askers.emplace_back([&, i] { answers[i] = cache.fixedPitchAdvance(text); });
        answers[0] = cache.fixedPitchAdvance(text);
        for (std::thread &asker : askers)
            asker.join();
        for (const std::optional<qreal> &answer : answers)
            QCOMPARE(answer, alone);
    }
    release.release(threads);
    pool->waitForDone();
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
