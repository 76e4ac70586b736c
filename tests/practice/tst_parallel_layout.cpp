#include "practice/display_layout.h"
#include "practice/parallel_layout.h"
#include "practice/practice_font.h"
#include "practice/word_list.h"
#include "practice_font_row.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRandomGenerator>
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
    void shortcut_fallsBackWhereItCannotBeExact_data();
    void shortcut_fallsBackWhereItCannotBeExact();
    void threads_getTheWholeFont_data();
    void threads_getTheWholeFont();
    void fixedPitch_wrapsAsTheLineBreakerDoes_data();
    void fixedPitch_wrapsAsTheLineBreakerDoes();
    void rewrap_givesTheWordListOfItsLines_data();
    void rewrap_givesTheWordListOfItsLines();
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

namespace {

// Paragraphs of words drawn from `words`, each of up to `most` words, `count` of them.
QString paragraphsOf(const QStringList &words, int count, int most, quint32 seed)
{
    QRandomGenerator random(seed);
    QString text;
    for (int p = 0; p < count; ++p) {
        const int n = 1 + random.bounded(most);
        for (int w = 0; w < n; ++w)
            text += words.at(random.bounded(int(words.size()))) + (w + 1 < n ? u" "_s : u""_s);
        text += u"\r\n"_s;
    }
    return text;
}

} // namespace

void TestParallelLayout::shortcut_fallsBackWhereItCannotBeExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    // A word of a complex script followed by digits, which shape as part of its run, at every
    // width around the one where it just fits.
    const QString atEveryWidth = u"नमस 0000000000\r\n"_s.repeated(20);
    QTest::newRow("Devanagari and digits") << atEveryWidth << u"Courier New"_s;
    QTest::newRow("Hindi paragraphs with digits")
        << paragraphsOf({u"नमस्ते"_s, u"भारत"_s, u"क्षमा"_s, u"2024"_s, u"१२३"_s, u"और"_s}, 400, 12, 1)
        << u"Courier New"_s;
    QTest::newRow("Arabic with digits")
        << paragraphsOf({u"مرحبا"_s, u"بالعالم"_s, u"123"_s, u"،"_s}, 400, 12, 2) << u"Arial"_s;
    QTest::newRow("Thai and Latin")
        << paragraphsOf({u"สวัสดี"_s, u"ครับ"_s, u"ok"_s, u"42"_s}, 400, 12, 3) << u"Arial"_s;
    QTest::newRow("Greek and Cyrillic")
        << paragraphsOf({u"καλημέρα"_s, u"κόσμε"_s, u"привет"_s, u"мир"_s, u"7"_s}, 400, 12, 4)
        << u"Courier New"_s;
    QTest::newRow("combining marks")
        << paragraphsOf({u"e\u0301te\u0301"_s, u"cafe\u0301"_s, u"plain"_s}, 400, 14, 5)
        << u"Arial"_s;
}

void TestParallelLayout::shortcut_fallsBackWhereItCannotBeExact()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFont font(family);
    font.setPointSize(10);
    for (qreal width = 134; width <= 181; width += 1) {
        QCOMPARE(ParallelLayout::wrapDisplayLines(text, font, width, 4),
                 DisplayLayout::wrapDisplayLines(text, font, width));
    }
}

void TestParallelLayout::threads_getTheWholeFont_data()
{
    QTest::addColumn<bool>("kerning");
    QTest::addColumn<int>("hinting");
    QTest::addColumn<qreal>("letterSpacing");
    QTest::newRow("kerning off") << false << int(QFont::PreferDefaultHinting) << qreal(0);
    QTest::newRow("no hinting") << true << int(QFont::PreferNoHinting) << qreal(0);
    QTest::newRow("full hinting, no kerning") << false << int(QFont::PreferFullHinting) << qreal(0);
    QTest::newRow("letter spacing") << true << int(QFont::PreferDefaultHinting) << qreal(1.5);
}

void TestParallelLayout::threads_getTheWholeFont()
{
    QFETCH(bool, kerning);
    QFETCH(int, hinting);
    QFETCH(qreal, letterSpacing);
    QFont font(u"Arial"_s);
    font.setPointSize(11);
    font.setKerning(kerning);
    font.setHintingPreference(QFont::HintingPreference(hinting));
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    // Kerning pairs in words long enough to bring lines close to the width.
    const QString text = paragraphsOf(
        {u"AVAVAV"_s, u"WAYWARD"_s, u"ToTo."_s, u"LYNX"_s, u"Yo,"_s, u"PAVILION"_s}, 1000, 20, 6);
    for (qreal width : {150.0, 301.0, 455.0}) {
        QCOMPARE(ParallelLayout::wrapDisplayLines(text, font, width, 6),
                 DisplayLayout::wrapDisplayLines(text, font, width));
    }
}

void TestParallelLayout::fixedPitch_wrapsAsTheLineBreakerDoes_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("9 pt") << 9 << false << false;
    QTest::newRow("10 pt") << 10 << false << false;
    QTest::newRow("12 pt bold") << 12 << true << false;
    QTest::newRow("17 pt italic") << 17 << false << true;
    QTest::newRow("26 pt bold italic") << 26 << true << true;
}

void TestParallelLayout::fixedPitch_wrapsAsTheLineBreakerDoes()
{
    const QFont font = practiceFontOfRow();
    // Words wrapped by counting characters, beside forms that break elsewhere than at a blank
    // (a hyphen, "!" against a letter, a dash against a word), blanks in front, behind and
    // doubled, and words longer than a line.
    const QString text =
        paragraphsOf({u"a"_s, u"I"_s, u"word"_s, u"words,"_s, u"end."_s, u"don't"_s, u"\u2014"_s,
                      u"1990"_s, u"\u00E9lan"_s, u"na\u00EFve"_s, u"Ready?"_s, u"well-known"_s,
                      u"x!y"_s, u"\u2014dash"_s, u"'quoted'"_s,
                      u"overlongwordsoverlongwordsoverlongwords"_s},
                     400, 30, 7) +
        u"  leading blanks and words enough to wrap at least once or twice here\r\n"
        u"trailing blank and words enough to wrap at least once or twice here \r\n"
        u"doubled  blanks and words  enough to wrap at least  once or twice here\r\n"_s;
    const qreal pitch = QFontMetricsF(font).horizontalAdvance(u'x');
    QList<qreal> widths;
    for (qreal width = 40; width < 700; width += 13.1)
        widths << width;
    // Lines that end just at the width, and just either side of it, down to the line breaker's
    // units, where the last glyph's ink past its advance decides.
    for (int characters = 5; characters < 80; characters += 4) {
        for (qreal off : {0.0, -0.5, 0.5, -1.0 / 64, 1.0 / 64})
            widths << pitch * characters + off;
    }
    for (qreal width : std::as_const(widths)) {
        QCOMPARE(ParallelLayout::wrapDisplayLines(text, font, width, 1),
                 DisplayLayout::wrapDisplayLines(text, font, width));
    }
}

void TestParallelLayout::rewrap_givesTheWordListOfItsLines_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    QTest::addColumn<bool>("betweenTokens");
    const QString fixed(PracticeFont::family);
    const QStringList plain = {u"a"_s,    u"word"_s, u"words,"_s,     u"end."_s,  u"don't"_s,
                               u"1990"_s, u"x!y"_s,  u"well-known"_s, u"\u2014"_s};
    QTest::newRow("fixed pitch, wider") << plain << fixed << qreal(400) << qreal(440) << true;
    QTest::newRow("fixed pitch, narrower") << plain << fixed << qreal(616) << qreal(301) << true;
    QTest::newRow("proportional") << plain << u"Arial"_s << qreal(400) << qreal(360) << true;
    // A line that begins with a bracket gives it to its first token, where the paragraph gives
    // it to the token before: such paragraphs' tokens are looked up.
    QTest::newRow("a bracket at a line's start")
        << (plain + QStringList{u"(aside)"_s}) << fixed << qreal(400) << qreal(440) << false;
    // Words longer than a line are cut inside.
    QTest::newRow("words cut") << (plain + QStringList{u"overlongwordsoverlong"_s}) << fixed
                               << qreal(90) << qreal(130) << false;
}

void TestParallelLayout::rewrap_givesTheWordListOfItsLines()
{
    QFETCH(QStringList, words);
    QFETCH(QString, family);
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    QFETCH(bool, betweenTokens);
    QFont font(family);
    font.setPointSize(10);
    const QString text = paragraphsOf(words, 3000, 30, 8);
    QVERIFY(text.size() >= ParallelLayout::minimumParallelSize);
    const auto same = [](const WordList &a, const WordList &b) {
        QCOMPARE(a.entries(), b.entries());
        QCOMPARE(a.distinctTokens(), b.distinctTokens());
        QCOMPARE(a.lineTokenCounts(), b.lineTokenCounts());
        for (qsizetype k = 0; k < a.size(); ++k)
            QCOMPARE(a.tokenId(k), b.tokenId(k));
    };

    const ParallelLayout::LaidOut before =
        ParallelLayout::wrapBehind(ParallelLayout::front(), text, font, from);
    QCOMPARE(before.lines, DisplayLayout::wrapDisplayLines(text, font, from));
    QCOMPARE(!before.lineStarts.contains(WordList::BreakInTokens), betweenTokens);
    const ParallelLayout::LaidOut previous{
        {}, {}, before.lineStarts, WordList::build(before.lines)};
    QCOMPARE(before.lineTokenCounts, previous.words->lineTokenCounts());
    if (betweenTokens) {
        // The tokens are those of the paragraphs unwrapped.
        QStringList paragraphs(QString{});
        DisplayLayout::forEachParagraph(
            text, [&](QStringView paragraph) { paragraphs << paragraph.toString(); });
        QCOMPARE(previous.words->distinctTokens(), WordList::build(paragraphs).distinctTokens());
    }

    // On the calling thread with the pool, and wholly on the pool, the start laid out first.
    const qsizetype cut = text.indexOf(u'\n', text.size() / 3) + 1;
    ParallelLayout::LaidOut start =
        ParallelLayout::wrapBehind(ParallelLayout::front(), QStringView(text).first(cut), font, to);
    const QStringList lines = DisplayLayout::wrapDisplayLines(text, font, to);
    const WordList expected = WordList::build(lines);
    ParallelLayout::Job job(start, text, cut, font, to, {}, previous);
    for (const ParallelLayout::LaidOut &after :
         {ParallelLayout::wrapBehind(start, QStringView(text).sliced(cut), font, to, previous),
          job.wait()}) {
        QCOMPARE(after.lines, lines);
        QCOMPARE(after.lineTokenCounts, expected.lineTokenCounts());
        QVERIFY(after.words);
        same(*after.words, expected);
    }
}

QTEST_MAIN(TestParallelLayout)
#include "tst_parallel_layout.moc"
