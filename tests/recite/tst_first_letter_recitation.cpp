/*
 * Feeds keys one at a time to FirstLetterRecitation and checks the outcome given for each. A key
 * that is taken settles the word at the current position and moves on, whether it was right or
 * wrong; a key that is not taken leaves the position alone. Stepping back reopens the last word
 * unless the recitation is strict. result() can be asked for before the end and reports words
 * without a key as missing.
 */
#include "recite/first_letter_recitation.h"
#include "recite/text_words.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Reciting by first letters: each key checked at once against the next word.
class TstFirstLetterRecitation : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void stepBack_undoesUnlessStrict();
    void result_countsUnkeyedWordsMissing();
};

namespace {
const TextWords text = TextWords::fromText(u"\"Über\" all, the 3 ÉLANS\r\nsing on"_s);
}

void TstFirstLetterRecitation::keys_data()
{
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("keys");
    // One character per key: = right, x wrong, . not taken.
    QTest::addColumn<QString>("outcomes");

    QTest::newRow("gist ignores case, keys past the end are not taken")
        << false << QStringList{u"ü"_s, u"A"_s, u"t"_s, u"3"_s, u"é"_s, u"s"_s, u"o"_s, u"x"_s}
        << u"=======."_s;
    // The second key is right for "all", which shows that a wrong key still moves on to the next
    // word.
    QTest::newRow("gist: an accent is a different letter")
        << false << QStringList{u"u"_s, u"a"_s} << u"x="_s;
    // "A" fails against "all" and "e" against "ÉLANS"; the other three match exactly.
    QTest::newRow("exact: case counts")
        << true << QStringList{u"Ü"_s, u"A"_s, u"t"_s, u"3"_s, u"e"_s} << u"=x==x"_s;
    QTest::newRow("blanks and punctuation are not keys")
        << false << QStringList{u" "_s, u","_s, u"ü"_s, u"\u0000"_s} << u"..=."_s;
}

void TstFirstLetterRecitation::keys()
{
    QFETCH(bool, exact);
    QFETCH(QStringList, keys);
    QFETCH(QString, outcomes);

    FirstLetterRecitation recitation(text, exact ? Strictness::Exact : Strictness::Gist, 0, 9,
                                     false);
    QCOMPARE(recitation.size(), 7);
    QString got;
    for (const QString &key : keys) {
        const std::optional<WordOutcome> outcome = recitation.press(key);
        // No outcome means the key was not taken, which is different from a wrong key.
        got += !outcome ? u'.' : *outcome == WordOutcome::Right ? u'=' : u'x';
    }
    QCOMPARE(got, outcomes);
}

void TstFirstLetterRecitation::stepBack_undoesUnlessStrict()
{
    FirstLetterRecitation loose(text, Strictness::Gist, 0, 0, false);
    QCOMPARE(loose.size(), 5);
    // Nothing has been keyed yet, so there is nothing to take back.
    QVERIFY(!loose.stepBack());
    loose.press(u"x");
    QCOMPARE(loose.word(0).outcome, WordOutcome::Wrong);
    QVERIFY(loose.stepBack());
    QCOMPARE(loose.position(), 0);
    // The undone word goes back to Missing, the state of a word not yet keyed.
    QCOMPARE(loose.word(0).outcome, WordOutcome::Missing);
    // The same word can be keyed again, and "U" is still not "Ü" in gist.
    QCOMPARE(loose.press(u"U"), WordOutcome::Wrong);

    FirstLetterRecitation strict(text, Strictness::Gist, 0, 0, true);
    strict.press(u"x");
    QVERIFY(!strict.stepBack());
    // A refused step leaves both the position and the wrong outcome as they were.
    QCOMPARE(strict.position(), 1);
    QCOMPARE(strict.word(0).outcome, WordOutcome::Wrong);
}

void TstFirstLetterRecitation::result_countsUnkeyedWordsMissing()
{
    FirstLetterRecitation recitation(text, Strictness::Exact, 1, 1, false);
    QCOMPARE(recitation.size(), 2);
    recitation.press(u"s");
    const RecitationResult result = recitation.result();
    QCOMPARE(result.style, ReciteStyle::FirstLetters);
    QCOMPARE(result.strictness, Strictness::Exact);
    QCOMPARE(result.firstLine, 1);
    QCOMPARE(result.words.size(), 2);
    QCOMPARE(result.words.at(0).index, 5);
    QCOMPARE(result.words.at(1).outcome, WordOutcome::Missing);
    // One of two words is right. That one also keeps the line from counting as missed.
    QCOMPARE(result.score(), 0.5);
    QCOMPARE(result.lines.size(), 1);
    QVERIFY(!result.lines.first().missed());
}

QTEST_GUILESS_MAIN(TstFirstLetterRecitation)
#include "tst_first_letter_recitation.moc"
