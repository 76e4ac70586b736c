/*
 * Checks how lines of text become one flat list of tokens and line-break markers. The short tests
 * compare the list, the token counts per line and the break positions with values spelled out in
 * the rows. The tests on long input build their expectation line by line, put a marker before each
 * line but the first and number the tokens by first occurrence, so that numbering in parallel runs
 * must equal a single pass. The last test takes a list wrapped one way and requires rewrapped to
 * reach what building the newly wrapped lines afresh gives.
 */
#include "practice/word_list.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

// The word list: tokens of all display lines, one marker per line break, and the mask rule.
class TstWordList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot named like a test plus _data first, then runs the test once per row,
    // so the two names must change together.
    void build_data();
    void build();
    void lineReadingLikeTheMarker_staysAToken();
    void resizeMask_keepsValuesByPosition();
    void manyEmptyLines_giveOnlyMarkers();
    void longList_isNumberedAsOneRun();
    void manyDistinctTokens_areNumberedAsOneRun_data();
    void manyDistinctTokens_areNumberedAsOneRun();
    void breaksBetweenTokens_data();
    void breaksBetweenTokens();
    void rewrapped_movesOnlyTheLineBreaks_data();
    void rewrapped_movesOnlyTheLineBreaks();
};

namespace {
// A line may read exactly like this and is still a token, so the text alone does not tell a break
// from a word; isLineBreak does.
const QString marker = WordList::lineBreakMarker;
}

// n lines give n - 1 markers whatever they hold. No lines and one blank line therefore both give
// an empty list, and only the counts, {} and {0}, tell them apart.
void TstWordList::build_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("tokenCounts");

    QTest::newRow("no lines") << QStringList{} << QStringList{} << QList<int>{};
    QTest::newRow("blank line only") << QStringList{QString()} << QStringList{} << QList<int>{0};
    // The empty first line adds no token but is still followed by a marker, so the list begins
    // with one: three lines, two markers, three tokens.
    QTest::newRow("empty, A, B c")
        << QStringList{QString(), u"A"_s, u"B c"_s}
        << QStringList{marker, u"A"_s, marker, u"B "_s, u"c"_s} << QList<int>{0, 1, 2};
    QTest::newRow("empty line in between gives two markers")
        << QStringList{u"a"_s, QString(), u"b"_s} << QStringList{u"a"_s, marker, marker, u"b"_s}
        << QList<int>{1, 0, 1};
    QTest::newRow("leading separators go to the first token")
        << QStringList{u"  Hello, world!"_s} << QStringList{u"  Hello, "_s, u"world!"_s}
        << QList<int>{2};
    // A line without a word character gives no token, and its characters are kept nowhere in the
    // list. Four such lines leave just the three markers between them.
    QTest::newRow("separator-only lines are lost")
        << QStringList{u"..."_s, u"* * *"_s, u"--"_s, u"   "_s}
        << QStringList{marker, marker, marker} << QList<int>{0, 0, 0, 0};
    QTest::newRow("tab stays in the token")
        << QStringList{u"\tone\ttwo"_s} << QStringList{u"\tone\t"_s, u"two"_s} << QList<int>{2};
    QTest::newRow("characters beyond ASCII are word characters")
        << QStringList{u"\u00ABCa va\u00BB \u2014 oui."_s}
        << QStringList{u"\u00ABCa "_s, u"va\u00BB "_s, u"\u2014 "_s, u"oui."_s} << QList<int>{4};
}

void TstWordList::build()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, tokenCounts);
    const WordList list = WordList::build(lines);
    QCOMPARE(list.entries(), entries);
    QCOMPARE(list.lineTokenCounts(), tokenCounts);
    // The layout counts each line's tokens on its own, and must count as the list does.
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(WordList::tokenCount(lines.at(i)), tokenCounts.at(i));
    // Comparing with the marker's text works here because no row has a token that reads like it;
    // that case has its own test below.
    for (qsizetype k = 0; k < list.size(); ++k)
        QCOMPARE(list.isLineBreak(k), list.at(k) == marker);
    // Joined back, every line that has a word comes back unchanged.
    qsizetype k = 0;
    for (const QString &line : lines) {
        QString joined;
        while (k < list.size() && !list.isLineBreak(k))
            joined += list.at(k++);
        // Steps over the break that ended the line. After the last line k ends up past the list,
        // which the bound check in the loop allows for.
        ++k;
        // A line of separators alone joins to nothing, since the list does not hold its
        // characters, and cannot be compared.
        if (!joined.isEmpty())
            QCOMPARE(joined, line);
    }
}

void TstWordList::lineReadingLikeTheMarker_staysAToken()
{
    // Four lines need three breaks, at positions 1, 3 and 4. Position 2 has the same text but is
    // the token of the second line, and the two breaks in a row enclose the empty third line.
    const WordList list = WordList::build({u"a"_s, marker, QString(), u"b"_s});
    QCOMPARE(list.entries(), (QStringList{u"a"_s, marker, marker, marker, marker, u"b"_s}));
    const QList<bool> breaks = {false, true, false, true, true, false};
    for (qsizetype k = 0; k < list.size(); ++k)
        QCOMPARE(list.isLineBreak(k), breaks.at(k));
    QCOMPARE(list.lineTokenCounts(), (QList<int>{1, 1, 0, 1}));
}

// Growing from 3 to 5 appends false, and shrinking to 2 cuts from the end. The mask is changed in
// place, so the second call works on the five values the first one left.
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

void TstWordList::longList_isNumberedAsOneRun()
{
    // Enough lines to be numbered in runs on several threads, with runs that begin with empty
    // lines and lines without a token.
    QStringList lines;
    for (int i = 0; i < 3 * WordList::minimumParallelLines; ++i) {
        if (i % 11 == 0)
            lines << QString() << u"* * *"_s;
        lines << u"line %1 of words, %2 and more"_s.arg(i % 97).arg(i % 1013);
    }
    const WordList list = WordList::build(lines);
    QStringList expected;
    QList<int> counts;
    for (const QString &line : std::as_const(lines)) {
        // The first line is empty, so expected is still empty when the second line comes. The
        // counts show by then that a line has gone before and a marker is due.
        if (!expected.isEmpty() || !counts.isEmpty())
            expected << marker;
        // A list built from a single line has no marker, so its entries can be appended as they
        // are.
        const WordList one = WordList::build({line});
        expected << one.entries();
        counts << one.lineTokenCounts();
    }
    QCOMPARE(list.entries(), expected);
    QCOMPARE(list.lineTokenCounts(), counts);
    // Numbers follow the first occurrences in order.
    QStringList firsts;
    for (qsizetype k = 0; k < list.size(); ++k) {
        if (list.isLineBreak(k))
            continue;
        // A linear search is affordable because the numbers in the lines repeat and the distinct
        // tokens stay few.
        if (!firsts.contains(list.at(k)))
            firsts << list.at(k);
        QCOMPARE(list.distinctTokens().at(list.tokenId(k)), list.at(k));
    }
    QCOMPARE(list.distinctTokens(), firsts);
}

void TstWordList::manyDistinctTokens_areNumberedAsOneRun_data()
{
    // Tokens enough for the runs' lists to be joined on several threads; the line `step`
    // draws its tokens from `vocabulary` numbers.
    QTest::addColumn<int>("vocabulary");
    QTest::addColumn<int>("step");
    // With step 7 the numbers run 0, 7, 14 and wrap at 20011: next = 2859 gives 20013 % 20011 = 2.
    // As 7 does not divide 20011, all 20011 numbers come up before one repeats.
    QTest::newRow("shared by every run") << 20011 << 7;
    // Step 0 turns the modulus off: next itself is written, no token occurs twice, and the
    // vocabulary of 1 plays no part.
    QTest::newRow("new in each run") << 1 << 0;
    QTest::newRow("some shared, with empty lines") << 60013 << 13;
}

void TstWordList::manyDistinctTokens_areNumberedAsOneRun()
{
    QFETCH(int, vocabulary);
    QFETCH(int, step);
    QStringList lines;
    int next = 0;
    for (int i = 0; i < 4 * WordList::minimumParallelLines; ++i) {
        if (step > 0 && i % 17 == 0)
            lines << QString();
        QString line;
        for (int w = 0; w < 8; ++w, ++next)
            line += u"w%1 "_s.arg(step > 0 ? (next * step) % vocabulary : next);
        lines << line;
    }
    const WordList list = WordList::build(lines);
    // Keeps the rows rich in distinct tokens; if the constants change, the test fails here instead
    // of quietly checking a small list.
    QVERIFY(list.distinctTokens().size() > WordList::minimumParallelTokens / 2);

    // Numbered in one pass: each token by its first occurrence.
    QStringList expected;
    QList<int> ids;
    QList<int> counts;
    QHash<QString, int> numbers;
    QStringList firsts;
    for (const QString &line : std::as_const(lines)) {
        if (!counts.isEmpty()) {
            expected << marker;
            // tokenId must give -1 for a line break; the loop at the end compares the breaks along
            // with the tokens.
            ids << -1;
        }
        const WordList one = WordList::build({line});
        for (const QString &token : one.entries()) {
            const auto found = numbers.constFind(token);
            if (found == numbers.constEnd()) {
                // The size before the append is the index the token is about to get, so the
                // numbers run 0, 1, 2 without gaps and point into distinctTokens.
                ids << int(firsts.size());
                numbers.insert(token, int(firsts.size()));
                firsts << token;
            } else {
                ids << found.value();
            }
        }
        expected << one.entries();
        counts << one.lineTokenCounts();
    }
    QCOMPARE(list.entries(), expected);
    QCOMPARE(list.lineTokenCounts(), counts);
    QCOMPARE(list.distinctTokens(), firsts);
    for (qsizetype k = 0; k < list.size(); ++k)
        QCOMPARE(list.tokenId(k), ids.at(k));
}

void TstWordList::breaksBetweenTokens_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("between");
    QTest::newRow("after the blank behind a word") << u"one two "_s << u"three"_s << true;
    QTest::newRow("after punctuation and a blank") << u"one, "_s << u"two"_s << true;
    QTest::newRow("after a hyphen") << u"well-"_s << u"known"_s << true;
    QTest::newRow("inside a word") << u"overlo"_s << u"ngword"_s << false;
    QTest::newRow("before a blank") << u"one"_s << u" two"_s << false;
    // Unbroken, "one (two)" gives "one (" and "two)". Broken here, the bracket opens the second
    // token instead, so the tokens themselves change.
    QTest::newRow("before a bracket") << u"one "_s << u"(two)"_s << false;
    // The separators would begin the next line's first token instead of ending a token.
    QTest::newRow("a line of separators alone") << u"* * "_s << u"word"_s << false;
    QTest::newRow("an empty line") << QString() << u"word"_s << false;
}

void TstWordList::breaksBetweenTokens()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, between);
    QCOMPARE(WordList::breakBetween(before, after) == WordList::BreakBetweenTokens, between);
    // A break between tokens may add a marker and nothing else, so the wrapped list without its
    // markers must equal the unbroken one. Removing by text is fine as no row has a token that
    // reads like the marker.
    if (between) {
        const WordList whole = WordList::build({before + after});
        const WordList wrapped = WordList::build({before, after});
        QStringList tokens = wrapped.entries();
        tokens.removeAll(marker);
        QCOMPARE(tokens, whole.entries());
    }
}

namespace {

// The lines of paragraphs given as their lines, and how each line begins.
std::pair<QStringList, QByteArray> laidOut(const QList<QStringList> &paragraphs)
{
    QStringList lines;
    QByteArray starts;
    for (const QStringList &paragraph : paragraphs) {
        for (qsizetype i = 0; i < paragraph.size(); ++i) {
            // Each line gets one byte. Only neighbours within a paragraph are compared, so the
            // first line of a paragraph never depends on the paragraph before it.
            starts.append(i == 0 ? WordList::ParagraphStart
                                 : WordList::breakBetween(paragraph.at(i - 1), paragraph.at(i)));
            lines << paragraph.at(i);
        }
    }
    return {lines, starts};
}

} // namespace

// Numbers can shift when tokens change. In the bracket row "say (", "so) ", "here", "say ", "so"
// are 0 to 4 before; afterwards "say " comes first and gets 0 instead of 3, "(so) " is new, and
// four distinct tokens remain.
void TstWordList::rewrapped_movesOnlyTheLineBreaks_data()
{
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<QList<QStringList>>("after");
    // Each row opens with an empty paragraph of one line, so that dropping the first line at the
    // end of the test removes a whole paragraph and the rest still begins with a paragraph start.
    QTest::newRow("fewer lines") << QList<QStringList>{{QString()},
                                                       {u"the cat "_s, u"sat on "_s, u"the mat"_s},
                                                       {QString()},
                                                       {u"end"_s}}
                                 << QList<QStringList>{{QString()},
                                                       {u"the cat sat "_s, u"on the mat"_s},
                                                       {QString()},
                                                       {u"end"_s}};
    QTest::newRow("more lines") << QList<QStringList>{{QString()}, {u"a b, c d"_s}, {u"e"_s}}
                                << QList<QStringList>{
                                       {QString()}, {u"a "_s, u"b, "_s, u"c "_s, u"d"_s}, {u"e"_s}};
    // The bracket goes from the end of one token to the start of the next: tokens come and go.
    QTest::newRow("a bracket at a line's start")
        << QList<QStringList>{{QString()}, {u"say (so) "_s, u"here"_s}, {u"say so"_s}}
        << QList<QStringList>{{QString()}, {u"say "_s, u"(so) here"_s}, {u"say so"_s}};
    QTest::newRow("a word cut, then whole")
        << QList<QStringList>{{QString()}, {u"overlo"_s, u"ng word"_s}, {u"long over"_s}}
        << QList<QStringList>{{QString()}, {u"overlong "_s, u"word"_s}, {u"long over"_s}};
}

void TstWordList::rewrapped_movesOnlyTheLineBreaks()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(QList<QStringList>, after);
    const auto [beforeLines, beforeStarts] = laidOut(before);
    const auto [lines, starts] = laidOut(after);
    const WordList previous = WordList::build(beforeLines);
    const WordList expected = WordList::build(lines);
    // The token counts of the new lines are an input, taken here from the fresh build. The result
    // is optional: it is empty when the paragraphs do not match those of the previous list.
    const std::optional<WordList> rewrapped =
        WordList::rewrapped(previous, beforeStarts, lines, expected.lineTokenCounts(), starts);
    QVERIFY(rewrapped);
    QCOMPARE(rewrapped->entries(), expected.entries());
    QCOMPARE(rewrapped->distinctTokens(), expected.distinctTokens());
    QCOMPARE(rewrapped->lineTokenCounts(), expected.lineTokenCounts());
    for (qsizetype k = 0; k < expected.size(); ++k)
        QCOMPARE(rewrapped->tokenId(k), expected.tokenId(k));
    // Another text's paragraphs give none.
    QVERIFY(!WordList::rewrapped(previous, beforeStarts, lines.mid(1),
                                 expected.lineTokenCounts().mid(1), starts.mid(1)));
}

// Runs with a QCoreApplication, since nothing here needs fonts or windows; a test using QFont
// would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TstWordList)
#include "tst_word_list.moc"
