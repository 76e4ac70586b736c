/*
 * Compares recited text with the original and checks what the aligner says about each word.
 * TextWords splits both sides into words, RecitationChecker::check() pairs them in order, and the
 * result lists an outcome for each text word, the added words and a score for each line. Small
 * helpers boil a result down to short strings and lists, so a table row can state the full
 * expectation. Separate tests cover parts of a text, words that cannot be checked, very long input
 * and the names of the outcome, strictness and style values.
 */
#include "recite/recitation_checker.h"
#include "recite/recite_terms.h"
#include "recite/text_words.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The alignment of a recitation with its text: outcomes per word, added words, lines.
class TstRecitationChecker : public QObject
{
    Q_OBJECT

private slots:
    void textWords_keepStoredIndicesAndWrittenForms();

    void check_data();
    void check();

    void part_checksOnlyItsLinesAndKeepsTextIndices();
    void uncheckedWords_countNeitherWay();
    void twoVersionsOfAText_pairTheirWords();
    void longRuns_pairInAWindow();
    void longText_missedLineAndSlipFound();
    void terms_readBackTheirNames();
};

namespace {

// One character per text word: = right, x wrong, - missing, ? unchecked.
QString outcomeCodes(const RecitationResult &result)
{
    // Built in text order, so a character's place in the string is the word's place in the checked
    // part.
    QString codes;
    for (const RecitedWord &word : result.words) {
        switch (word.outcome) {
        case WordOutcome::Right:
            codes += u'=';
            break;
        case WordOutcome::Wrong:
            codes += u'x';
            break;
        case WordOutcome::Missing:
            codes += u'-';
            break;
        case WordOutcome::Unchecked:
            codes += u'?';
            break;
        }
    }
    return codes;
}

// What was recited in place of each wrong word, in text order. Forgiven slips are Right and do not
// appear.
QStringList wrongForms(const RecitationResult &result)
{
    QStringList forms;
    for (const RecitedWord &word : result.words) {
        if (word.outcome == WordOutcome::Wrong)
            forms.append(word.recited);
    }
    return forms;
}

// Each added word as "form@index it follows".
QStringList addedWords(const RecitationResult &result)
{
    QStringList added;
    for (const AddedWord &word : result.added)
        added.append(word.recited + u'@' + QString::number(word.after));
    return added;
}

// Numbers of the lines that count as missed, from 0.
QList<int> missedLines(const RecitationResult &result)
{
    QList<int> lines;
    for (const LineScore &line : result.lines) {
        if (line.missed())
            lines.append(line.line);
    }
    return lines;
}

RecitationResult checked(const QString &text, const QString &recited,
                         const CheckOptions &options = {})
{
    // Both sides are split by the same rules, so hyphens, dashes and symbols cannot make them
    // differ by themselves.
    return RecitationChecker::check(TextWords::fromText(text), TextWords::fromText(recited),
                                    options);
}

// Lines of 7, 8 and 9 words, 24 in all. The lines begin at words 0, 7 and 15, which the expected
// indices below rely on.
const QString poem = u"The tide comes in along the shore,\r\n"
                     "it fills the pools and covers every stone;\r\n"
                     "the gulls fly low and cry a little more."_s;

} // namespace

void TstRecitationChecker::textWords_keepStoredIndicesAndWrittenForms()
{
    // A hyphen divides a word in two and stays with the first half, an apostrophe inside a word
    // does not divide it. The lone dash, the stars and the emoji give no word, but their lines
    // still count.
    const TextWords words = TextWords::fromText(u"  \"Well-known,\" she said — don't!\r\n"
                                                "\r\n"
                                                "* * *\r\n"
                                                "(end) 🌹"_s);
    QStringList cores, written;
    QList<int> lines;
    for (const TextWord &w : words.words()) {
        cores << w.core;
        written << w.written;
        lines << w.line;
    }
    QCOMPARE(cores,
             (QStringList{u"Well"_s, u"known"_s, u"she"_s, u"said"_s, u"don't"_s, u"end"_s}));
    QCOMPARE(written, (QStringList{u"\"Well-"_s, u"known,\""_s, u"she"_s, u"said"_s, u"don't!"_s,
                                   u"(end)"_s}));
    QCOMPARE(lines, (QList<int>{0, 0, 0, 0, 0, 3}));
    QCOMPARE(words.lineCount(), 4);
    QCOMPARE(words.firstWordOfLine(1), 5);
    QCOMPARE(words.firstWordOfLine(4), 6);
    // Offset in the whole text: two blanks, then "Well-known," with its quotes fills 2 to 14, a
    // blank is at 15, and "she" starts at 16.
    QCOMPARE(words.at(2).position, 16);
}

// Each row gives a text, a recitation and what check() must find. The outcome string has as many
// characters as the text has words; wrongAs lists the forms recited for the x marks.
void TstRecitationChecker::check_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("recited");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("outcomes");
    QTest::addColumn<QStringList>("wrongAs");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QList<int>>("missed");
    QTest::addColumn<double>("score");

    const QString line1 = u"The tide comes in along the shore,"_s;
    const QString line2 = u"it fills the pools and covers every stone;"_s;
    const QString line3 = u"the gulls fly low and cry a little more."_s;
    // Line breaks in the recitation do not matter, even when exact.
    QTest::newRow("exact recitation, lines joined")
        << poem << (line1 + u' ' + line2 + u' ' + line3) << true << u"========================"_s
        << QStringList{} << QStringList{} << QList<int>{} << 1.0;
    QTest::newRow("one missing word")
        << poem << u"The tide in along the shore, "_s + line2 + u'\n' + line3 << false
        << u"==-====================="_s << QStringList{} << QStringList{} << QList<int>{}
        << 23.0 / 24;
    // "deep" follows "the", word 9 of the text. Added words are listed but do not lower the score.
    QTest::newRow("one added word")
        << poem << line1 + u'\n' + u"it fills the deep pools and covers every stone;\n"_s + line3
        << false << u"========================"_s << QStringList{} << QStringList{u"deep@9"_s}
        << QList<int>{} << 1.0;
    // A word recited in the place of another pairs with it as wrong, instead of giving one missing
    // and one added word.
    QTest::newRow("one word replaced")
        << poem << line1 + u'\n' + u"it fills the ponds and covers every stone;\n"_s + line3
        << false << u"==========x============="_s << QStringList{u"ponds"_s} << QStringList{}
        << QList<int>{} << 23.0 / 24;
    // Pairs keep their order, so only one of the swapped words can match. "comes" does; "tide" is
    // missing in its place and added after word 2.
    QTest::newRow("two words swapped")
        << u"the tide comes in"_s << u"the comes tide in"_s << false << u"=-=="_s << QStringList{}
        << QStringList{u"tide@2"_s} << QList<int>{} << 0.75;
    QTest::newRow("a whole line missing")
        << poem << line1 + u'\n' + line3 << false << u"=======--------========="_s << QStringList{}
        << QStringList{} << QList<int>{1} << 16.0 / 24;
    QTest::newRow("the last line missing")
        << poem << line1 + u'\n' + line2 << false << u"===============---------"_s << QStringList{}
        << QStringList{} << QList<int>{2} << 15.0 / 24;
    // Words of a left-out line that the next line also holds are taken there, not from the gap.
    QTest::newRow("a left-out line's word said in the next line")
        << u"one two\r\nthree x four\r\nfive x six"_s << u"one two x six"_s << false
        << u"==----=="_s << QStringList{} << QStringList{} << QList<int>{1} << 4.0 / 8;
    // "goes down" would fit either line. It is given to the second, where the recitation goes on,
    // so the first counts as left out as a whole.
    QTest::newRow("a left-out line's last words begin the next")
        << u"the sun goes down\r\ngoes down the hill"_s << u"goes down the hill"_s << false
        << u"----===="_s << QStringList{} << QStringList{} << QList<int>{0} << 4.0 / 8;
    // Nothing in the new line resembles the old one, so its words are not paired as wrong. The
    // line counts as missed and the three words as added after word 3.
    QTest::newRow("a line replaced by an unlike one")
        << u"one two\r\nthree four\r\nfive six"_s << u"one two\nseven eight nine\nfive six"_s
        << false << u"==--=="_s << QStringList{}
        << QStringList{u"seven@3"_s, u"eight@3"_s, u"nine@3"_s} << QList<int>{1} << 4.0 / 6;
    // The curly and the straight apostrophe are the same.
    QTest::newRow("case and punctuation only, gist")
        << u"Hello, World! Don’t go."_s << u"hello world don't go"_s << false << u"===="_s
        << QStringList{} << QStringList{} << QList<int>{} << 1.0;
    // Three words fail for one difference each: the capital H, the missing exclamation mark, the
    // capital D. Only "go." matches, so the score is 1 of 4. The kind of apostrophe does not
    // matter here either.
    QTest::newRow("case and punctuation only, exact")
        << u"Hello, World! Don’t go."_s << u"hello, World don't go."_s << true << u"xxx="_s
        << QStringList{u"hello,"_s, u"World"_s, u"don't"_s} << QStringList{} << QList<int>{}
        << 0.25;
    // "remembr" lacks one letter and "rievr" has two neighbours swapped; each is a single slip.
    // Five letters, as in "river", are long enough.
    QTest::newRow("slipped letter in a long word is forgiven")
        << u"remember the river"_s << u"remembr the rievr"_s << false << u"==="_s << QStringList{}
        << QStringList{} << QList<int>{} << 1.0;
    // Also one letter off, but "tide" has only four, where a changed letter could well make
    // another word.
    QTest::newRow("slipped letter in a short word")
        << u"the tide turns"_s << u"the tida turns"_s << false << u"=x="_s << QStringList{u"tida"_s}
        << QStringList{} << QList<int>{} << 2.0 / 3;
    QTest::newRow("two slips in a long word")
        << u"remember the river"_s << u"rmembr the river"_s << false << u"x=="_s
        << QStringList{u"rmembr"_s} << QStringList{} << QList<int>{} << 2.0 / 3;
    // The same "remembr" that gist forgives.
    QTest::newRow("slipped letter counts when exact")
        << u"remember the river"_s << u"remembr the river"_s << true << u"x=="_s
        << QStringList{u"remembr"_s} << QStringList{} << QList<int>{} << 2.0 / 3;
    QTest::newRow("contraction without its apostrophe")
        << u"I don't know"_s << u"I dont know"_s << false << u"==="_s << QStringList{}
        << QStringList{} << QList<int>{} << 1.0;
    // Only one recited word can pair with "don't": "do" takes the place and is wrong, "not" is
    // left over as added.
    QTest::newRow("contraction split in two")
        << u"I don't know"_s << u"I do not know"_s << false << u"=x="_s << QStringList{u"do"_s}
        << QStringList{u"not@1"_s} << QList<int>{} << 2.0 / 3;
    // "чудесны" is one letter short and forgiven as a slip; the rest differs only in case and
    // punctuation.
    QTest::newRow("non-Latin text, case folded")
        << u"Мороз и солнце;\r\nдень чудесный!"_s << u"МОРОЗ И солнце день чудесны"_s << false
        << u"====="_s << QStringList{} << QStringList{} << QList<int>{} << 1.0;
    // With the mark counted as part of its letter, "naïve" has five letters and differs from
    // "naive" in one, which is a forgiven slip. The emoji are words on neither side.
    QTest::newRow("emoji are not recited, combining marks are one letter")
        << u"🌹 roses are nai\u0308ve ❤️"_s << u"roses are naive 😀"_s << false << u"==="_s
        << QStringList{} << QStringList{} << QList<int>{} << 1.0;
    // A flag is two code points. Counted as one character it makes a single slip, so the words
    // still match.
    QTest::newRow("a flag is one character of a word")
        << u"bonjour🇫🇷 paris"_s << u"bonjour paris🇩🇪"_s << false << u"=="_s << QStringList{}
        << QStringList{} << QList<int>{} << 1.0;
    // Both ways of writing "ï" must be brought to one form before the exact comparison.
    QTest::newRow("precomposed and combined forms are equal when exact")
        << u"naïve"_s << u"nai\u0308ve"_s << true << u"="_s << QStringList{} << QStringList{}
        << QList<int>{} << 1.0;
    // With nothing recited each word is missing, each line is missed and the score is 0.
    QTest::newRow("empty input") << poem << QString() << false << u"------------------------"_s
                                 << QStringList{} << QStringList{} << QList<int>{0, 1, 2} << 0.0;
    // The first round is paired, and the six words left over all follow the last text word, 2.
    QTest::newRow("input much longer than the text")
        << u"a b c"_s << u"a b c a b c a b c"_s << false << u"==="_s << QStringList{}
        << QStringList{u"a@2"_s, u"b@2"_s, u"c@2"_s, u"a@2"_s, u"b@2"_s, u"c@2"_s} << QList<int>{}
        << 1.0;
    // Stray control characters and unpaired surrogates neither become words nor change the words
    // next to them.
    QTest::newRow("control characters and broken surrogates")
        << u"the tide"_s << u"\u0001the\u0000 \xD800 tide\x7F \xDC00"_s << false << u"=="_s
        << QStringList{} << QStringList{} << QList<int>{} << 1.0;
    // An index of -1 means before the first word. The score is 0 with no words to divide by, and
    // lines without words are not reported as missed.
    QTest::newRow("text without words")
        << u"* * *\r\n— —"_s << u"anything"_s << false << QString() << QStringList{}
        << QStringList{u"anything@-1"_s} << QList<int>{} << 0.0;
}

void TstRecitationChecker::check()
{
    QFETCH(QString, text);
    QFETCH(QString, recited);
    QFETCH(bool, exact);
    QFETCH(QString, outcomes);
    QFETCH(QStringList, wrongAs);
    QFETCH(QStringList, added);
    QFETCH(QList<int>, missed);
    QFETCH(double, score);

    CheckOptions options;
    options.strictness = exact ? Strictness::Exact : Strictness::Gist;
    // Goes through the same splitting and pairing for each row, then compares the result from
    // every side, so a change that shifts words between wrong, missing and added shows up.
    const RecitationResult result = checked(text, recited, options);
    QCOMPARE(outcomeCodes(result), outcomes);
    QCOMPARE(wrongForms(result), wrongAs);
    QCOMPARE(addedWords(result), added);
    QCOMPARE(missedLines(result), missed);
    // QCOMPARE allows for rounding in doubles, so fractions such as 23.0 / 24 can be compared.
    QCOMPARE(result.score(), score);
    QCOMPARE(result.strictness, options.strictness);
}

void TstRecitationChecker::part_checksOnlyItsLinesAndKeepsTextIndices()
{
    CheckOptions options;
    options.firstLine = 1;
    options.lastLine = 1;
    const RecitationResult result =
        checked(poem, u"it fills the pools and covers stone; the gulls"_s, options);
    QCOMPARE(result.firstLine, 1);
    QCOMPARE(result.lastLine, 1);
    QCOMPARE(outcomeCodes(result), u"======-="_s);
    QCOMPARE(result.words.first().index, 7);
    QCOMPARE(result.words.last().index, 14);
    QCOMPARE(addedWords(result), (QStringList{u"the@14"_s, u"gulls@14"_s}));
    QCOMPARE(result.lines.size(), 1);
    QCOMPARE(result.lines.first().line, 1);
    QCOMPARE(result.lines.first().score(), 7.0 / 8);

    // A part beyond the text is clamped to its last line.
    options.firstLine = 40;
    options.lastLine = 50;
    const RecitationResult beyond = checked(poem, u"the gulls"_s, options);
    QCOMPARE(beyond.firstLine, 2);
    QCOMPARE(outcomeCodes(beyond), u"==-------"_s);
}

void TstRecitationChecker::uncheckedWords_countNeitherWay()
{
    CheckOptions options;
    // Words 1, "1990", and 4, "Ms", cannot be checked. 99 is past the end of the text and has no
    // effect.
    options.uncheckedWords = {1, 4, 99};
    const RecitationResult result = checked(u"in 1990 we met Ms Lee"_s, u"in we Lee"_s, options);
    QCOMPARE(outcomeCodes(result), u"=?=-?="_s);
    // Four words are left to count: "in", "we" and "Lee" are right, "met" is missing, so 3 of 4.
    // The line's own word count leaves out the unchecked ones as well.
    QCOMPARE(result.score(), 0.75);
    QCOMPARE(result.lines.first().words, 4);
}

// recitedIndex ties a text word to its counterpart in the other version. "comes" has one too, 2
// for "rolls", although it is wrong. "narrow" is recited word 6, so "shore" pairs with 7.
void TstRecitationChecker::twoVersionsOfAText_pairTheirWords()
{
    const RecitationResult result = checked(u"the tide comes in\r\nalong the shore"_s,
                                            u"the tide rolls in along the narrow shore"_s);
    QList<qsizetype> counterparts;
    for (const RecitedWord &word : result.words)
        counterparts.append(word.recitedIndex);
    QCOMPARE(counterparts, (QList<qsizetype>{0, 1, 2, 3, 4, 5, 7}));
    QCOMPARE(addedWords(result), QStringList{u"narrow@5"_s});
}

void TstRecitationChecker::longRuns_pairInAWindow()
{
    // Far more put-in words than the best pairing is worked out for: the near ones still pair.
    QString noise;
    for (int i = 0; i < 70000; ++i)
        noise += u"zz "_s;
    const RecitationResult result =
        checked(u"start cat dog end"_s, u"start cot dag "_s + noise + u"end"_s);
    // "cat" with "cot" and "dog" with "dag" must pair although 70000 other words lie between them
    // and "end". The noise is all added; pairing some of it instead would change the codes or the
    // count.
    QCOMPARE(outcomeCodes(result), u"=xx="_s);
    QCOMPARE(result.added.size(), 70000);
}

void TstRecitationChecker::longText_missedLineAndSlipFound()
{
    // Long enough to be cut at sure matches first, with many repeated words.
    const QStringList common{u"the"_s, u"and"_s, u"sea"_s, u"of"_s, u"light"_s};
    QStringList lines, recitedLines;
    // Six words to a line, alternating between five common ones that keep coming back and ones
    // found only once, such as "word7x3".
    for (int line = 0; line < 300; ++line) {
        QStringList words;
        for (int k = 0; k < 6; ++k)
            words << (k % 2 == 0 ? common.at((line + k) % common.size())
                                 : u"word%1x%2"_s.arg(line).arg(k));
        lines << words.join(u' ') + u',';
        if (line == 120)
            continue;
        // Two letters swapped in a long word: one slip.
        if (line == 200)
            words[1] = u"wrod200x1"_s;
        recitedLines << words.join(u' ');
    }
    const RecitationResult result = checked(lines.join(u"\r\n"_s), recitedLines.join(u' '));
    QCOMPARE(missedLines(result), QList<int>{120});
    QCOMPARE(result.count(WordOutcome::Missing), 6);
    QCOMPARE(result.count(WordOutcome::Wrong), 0);
    QCOMPARE(result.words.at(200 * 6 + 1).recited, u"wrod200x1"_s);
    QCOMPARE(result.words.at(200 * 6 + 1).outcome, WordOutcome::Right);
    QVERIFY(result.added.isEmpty());
}

// Turning a value into its name and back must give the same value, so two values of a kind cannot
// share a name. Extend these lists when a value is added.
void TstRecitationChecker::terms_readBackTheirNames()
{
    for (WordOutcome o :
         {WordOutcome::Right, WordOutcome::Wrong, WordOutcome::Missing, WordOutcome::Unchecked})
        QCOMPARE(ReciteTerms::outcomeNamed(ReciteTerms::name(o)), o);
    for (Strictness s : {Strictness::Gist, Strictness::Exact})
        QCOMPARE(ReciteTerms::strictnessNamed(ReciteTerms::name(s)), s);
    for (ReciteStyle s : {ReciteStyle::FreeTyping, ReciteStyle::FirstLetters, ReciteStyle::Aloud})
        QCOMPARE(ReciteTerms::styleNamed(ReciteTerms::name(s)), s);
    // Names are matched with their case: "Right" is unknown and gives no value.
    QCOMPARE(ReciteTerms::outcomeNamed(u"Right"_s), std::nullopt);
    QCOMPARE(ReciteTerms::name(WordOutcome::Right), u"right"_s);
}

QTEST_GUILESS_MAIN(TstRecitationChecker)
#include "tst_recitation_checker.moc"
