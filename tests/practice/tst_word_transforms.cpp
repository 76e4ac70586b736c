/*
 * Checks how single tokens and whole lines are rewritten for practice: cut to a first character,
 * dashed, wrapped in marks, shuffled, or dashed from a given word on. Most tests are tables, where
 * a data slot lists inputs with the exact expected string and its partner passes each row to
 * WordTransforms. Shuffling takes its randomness as an argument, so scripted draws make one exact
 * result predictable, while a seeded source serves the test that checks properties over many
 * results. Another test counts the draws, and so shows when no shuffle took place.
 */
#include "practice/word_transforms.h"

#include "scripted_random.h"

#include <QTest>

using namespace Qt::StringLiterals;

// First letter, blanks, cover, scramble and Beginnings on single tokens and lines. A
// "character" is what the reader sees as one: emoji, combining accents and Indic vowel signs
// stay with their letter.
class TstWordTransforms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: the slot runs once for each row that the slot
    // of the same name plus "_data" adds. Rename both together.
    void firstLetter_data();
    void firstLetter();
    void cover_data();
    void cover();
    void scramble_data();
    void scramble();
    void scramble_drawsFifteenSwapsOnlyWhenItShuffles();
    void scramble_keepsTheCharacters();
    void beginnings_data();
    void beginnings();
};

namespace {
const QString emoji = u"\U0001F600"_s;                          // two UTF-16 code units
const QString eAcute = u"e\u0301"_s;                            // e and a combining acute accent
const QString hindi = u"\u0939\u093F\u0902\u0926\u0940"_s;      // two characters: hiṃ dī
const QString namkeen = u"\u0928\u092E\u0915\u0940\u0928"_s;    // na ma kī na
const QString emojiNa = u"\U0001F600\u0928"_s;                  // two characters
// Seven UTF-16 units: x is one, the emoji a surrogate pair, and the flag two regional indicators
// of two units each. Counting units or code points instead of characters gives a wrong number of
// dashes.
const QString emojiFlag = u"x\U0001F600\U0001F1E9\U0001F1EA"_s; // three characters
// Stands on both sides of a covered word in the expected strings of cover_data().
const QChar mark(char16_t(3));
// Closes each word of a line in beginnings(), where the tables write a readable '|' in its place.
const QChar end(char16_t(0));
} // namespace

void TstWordTransforms::firstLetter_data()
{
    // Rows are streamed in column order. The three flags share a type, so swapping two of them
    // still compiles and silently tests another case.
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("dashes");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<bool>("dashFirst");
    QTest::addColumn<QString>("expected");

    // With dashes off, the token is shortened even though masked is false. With dashes on, masked
    // decides: the "unmasked stays" row gets its token back whole.
    QTest::newRow("first letter keeps separators")
        << u"(hello), "_s << false << false << false << u"(h), "_s;
    QTest::newRow("apostrophe is the first character")
        << u"'tis "_s << false << false << false << u"' "_s;
    QTest::newRow("first letter & blanks") << u"Hello,"_s << true << true << false << u"H----,"_s;
    QTest::newRow("unmasked stays") << u"Hello,"_s << true << false << false << u"Hello,"_s;
    QTest::newRow("one letter stays") << u"a "_s << true << true << false << u"a "_s;
    QTest::newRow("blanks dash the first too")
        << u"world!"_s << true << true << true << u"-----!"_s;
    // The ï is one code unit here, so five letters give five dashes. The decomposed é further down
    // takes two units, yet "téte" still gives four dashes, not five.
    QTest::newRow("precomposed letter is one")
        << u"na\u00EFve"_s << true << true << true << u"-----"_s;
    QTest::newRow("first token keeps leading blanks")
        << u"  Hi "_s << true << true << true << u"  -- "_s;
    QTest::newRow("emoji first, alone")
        << (emoji + u"ab "_s) << false << true << false << (emoji + u" "_s);
    QTest::newRow("emoji is one dash") << (u"ab"_s + emoji) << true << true << true << u"---"_s;
    QTest::newRow("emoji kept whole before dashes")
        << (emoji + u"ab"_s) << true << true << false << (emoji + u"--"_s);
    QTest::newRow("decomposed accent stays on its letter")
        << (eAcute + u"te"_s) << false << true << false << eAcute;
    QTest::newRow("decomposed accent counts once")
        << (u"t"_s + eAcute + u"te"_s) << true << true << true << u"----"_s;
    QTest::newRow("devanagari first character")
        << (hindi + u" "_s) << false << true << false << u"\u0939\u093F\u0902 "_s;
    QTest::newRow("devanagari dashes")
        << hindi << true << true << false << u"\u0939\u093F\u0902-"_s;
    QTest::newRow("emoji before devanagari, first letter")
        << emojiNa << false << true << false << u"\U0001F600"_s;
    QTest::newRow("emoji before devanagari, first letter & blanks")
        << emojiNa << true << true << false << u"\U0001F600-"_s;
    QTest::newRow("emoji before devanagari, blanks") << emojiNa << true << true << true << u"--"_s;
    QTest::newRow("flag after an emoji, blanks") << emojiFlag << true << true << true << u"---"_s;
    // Three code points, a consonant, a joining sign and another consonant, form the first
    // character and are kept together. The one letter after them becomes the single dash.
    QTest::newRow("devanagari conjunct is one")
        << u"\u0915\u094D\u0937\u0923"_s << true << true << false << u"\u0915\u094D\u0937-"_s;
    QTest::newRow("already dashed token stays") << u"---,"_s << true << true << true << u"---,"_s;
}

void TstWordTransforms::firstLetter()
{
    QFETCH(QString, token);
    QFETCH(bool, dashes);
    QFETCH(bool, masked);
    QFETCH(bool, dashFirst);
    QFETCH(QString, expected);
    QCOMPARE(WordTransforms::firstLetter(token, dashes, masked, dashFirst), expected);
}

void TstWordTransforms::cover_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("expected");
    // The marks hug the word itself: brackets, commas and trailing blanks stay outside them, and
    // digits count as part of the word.
    QTest::newRow("masked") << u"(word),"_s << true << (u"("_s + mark + u"word"_s + mark + u"),"_s);
    QTest::newRow("unmasked") << u"(word),"_s << false << u"(word),"_s;
    QTest::newRow("digits stay inside") << u"1990 "_s << true << (mark + u"1990"_s + mark + u" "_s);
}

void TstWordTransforms::cover()
{
    QFETCH(QString, token);
    QFETCH(bool, masked);
    QFETCH(QString, expected);
    QCOMPARE(WordTransforms::cover(token, masked), expected);
}

void TstWordTransforms::scramble_data()
{
    // Draws are read in pairs, as the two positions to swap, counted in characters among those
    // allowed to move. For "house," with the ends kept, those are o, u and s, so 0 and 2 swap o
    // with s and give "hsuoe,".
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole word") << u"abc "_s << true << QList<int>{0, 2} << u"cba "_s;
    QTest::newRow("inside keeps the ends")
        << u"house,"_s << false << QList<int>{0, 2} << u"hsuoe,"_s;
    // With both ends kept, three characters leave a single one inside, so nothing can move. The
    // last two rows repeat this with characters of several code units, where a count of units
    // would find enough to shuffle.
    QTest::newRow("inside leaves three letters")
        << u"cat"_s << false << QList<int>{0, 1} << u"cat"_s;
    QTest::newRow("digits stay (whole)") << u"R2D2 "_s << true << QList<int>{0, 3} << u"R2D2 "_s;
    QTest::newRow("digits stay (inside)") << u"1990"_s << false << QList<int>{0, 1} << u"1990"_s;
    QTest::newRow("emoji moves whole")
        << (u"a"_s + emoji + u"b"_s) << true << QList<int>{0, 1} << (emoji + u"ab"_s);
    QTest::newRow("accent moves with its letter")
        << (eAcute + u"x"_s) << true << QList<int>{0, 1} << (u"x"_s + eAcute);
    QTest::newRow("devanagari inside")
        << namkeen << false << QList<int>{0, 1} << u"\u0928\u0915\u0940\u092E\u0928"_s;
    QTest::newRow("emoji and devanagari move whole")
        << emojiNa << true << QList<int>{0, 1} << u"\u0928\U0001F600"_s;
    QTest::newRow("letter, emoji and flag stay inside")
        << emojiFlag << false << QList<int>{0, 1} << emojiFlag;
    QTest::newRow("three characters with an accent stay inside")
        << (u"t"_s + eAcute + u"a"_s) << false << QList<int>{0, 1} << (u"t"_s + eAcute + u"a"_s);
}

void TstWordTransforms::scramble()
{
    QFETCH(QString, token);
    QFETCH(bool, wholeWord);
    QFETCH(QList<int>, draws);
    QFETCH(QString, expected);
    // Every call gets a fresh source with the same script, since draws taken by one call would
    // shift those of the next. The one-step call and the one using a ready shape must then agree.
    ScriptedRandom random(draws);
    QCOMPARE(WordTransforms::scramble(token, wholeWord, true, random), expected);
    ScriptedRandom unused(draws);
    QCOMPARE(WordTransforms::scramble(token, wholeWord, false, unused), token);
    // The render scrambles a repeated token from its shape, found once.
    ScriptedRandom shaped(draws);
    QCOMPARE(WordTransforms::scramble(token, WordTransforms::scrambleShape(token, wholeWord),
                                      wholeWord, shaped),
             expected);
}

void TstWordTransforms::scramble_drawsFifteenSwapsOnlyWhenItShuffles()
{
    // One source serves the whole test, so its count adds up. Fifteen swaps of two draws make 30;
    // the calls that leave their token alone must keep it there, and shuffling "house" through its
    // shape brings it to 60.
    ScriptedRandom random;
    WordTransforms::scramble(u"house"_s, false, true, random);
    QCOMPARE(random.draws(), 30);
    WordTransforms::scramble(u"cat"_s, false, true, random);
    WordTransforms::scramble(u"R2D2"_s, true, true, random);
    WordTransforms::scramble(u"house"_s, true, false, random);
    QCOMPARE(random.draws(), 30);
    for (const QString &still : {u"cat"_s, u"R2D2"_s, u"..."_s})
        WordTransforms::scramble(still, WordTransforms::scrambleShape(still, false), false, random);
    QCOMPARE(random.draws(), 30);
    WordTransforms::scramble(u"house"_s, WordTransforms::scrambleShape(u"house"_s, false), false,
                             random);
    QCOMPARE(random.draws(), 60);
}

void TstWordTransforms::scramble_keepsTheCharacters()
{
    SeededRandomSource random(3);
    const QString token = u"Stra\u00DFe"_s + eAcute + emoji + u"n, "_s;
    for (int i = 0; i < 50; ++i) {
        const QString s = WordTransforms::scramble(token, true, true, random);
        QVERIFY(s.endsWith(u", "_s));
        QString a = s;
        QString b = token;
        // Sorting the copies compares which code units are present, regardless of order. It can't
        // show whether a pair was split, so the unsorted result is searched for the whole emoji
        // and accented letter afterwards.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QCOMPARE(a, b);
        // No surrogate pair or accent torn apart.
        QVERIFY(s.contains(emoji));
        QVERIFY(s.contains(eAcute));
    }
}

void TstWordTransforms::beginnings_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("expectedSecondLine");
    QTest::addColumn<int>("dashed");
    // The amount is the number of words left readable: 2 of 5 leaves three dashed, and 9 leaves
    // none. Dashes match the word's length and punctuation stays, so "four," becomes "----,".
    QTest::newRow("amount 2 dashes the last three")
        << 2 << u"One |two |----- |----, |----.|"_s << 3;
    QTest::newRow("amount 1") << 1 << u"One |--- |----- |----, |----.|"_s << 4;
    QTest::newRow("amount above the count") << 9 << u"One |two |three |four, |five.|"_s << 0;
}

void TstWordTransforms::beginnings()
{
    QFETCH(int, amount);
    QFETCH(QString, expectedSecondLine);
    QFETCH(int, dashed);
    QString line = u"One |two |three |four, |five.|"_s;
    line.replace(u'|', end);
    // The empty first line must come back empty and add nothing to the dashed count.
    const QStringList lineWords{QString(), line};
    const WordTransforms::BeginningsResult result =
        WordTransforms::beginnings(lineWords, amount, true);
    expectedSecondLine.replace(u'|', end);
    QCOMPARE(result.lineWords, (QStringList{QString(), expectedSecondLine}));
    QCOMPARE(result.dashedCount, dashed);
}

// Runs without a GUI application, as these tests handle nothing but strings. The moc include has
// to follow because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TstWordTransforms)
#include "tst_word_transforms.moc"
