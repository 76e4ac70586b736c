/*
 * Checks how a pronunciation dictionary is cut down to the words of a text, and how words it lacks
 * get guessed phones. load() keeps the entries of the wanted words and hands a word it cannot find
 * to a fallback, together with the phones the file uses; phones in return make a guess, an empty
 * list leaves the word unchecked. One test uses EspeakPhonemizer as that fallback with the US
 * English model, while the others need only a small fixture or no dictionary.
 */
#include "speech/espeak_phonemizer.h"
#include "speech/pronunciation_dictionary.h"

#include "fixtures.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString smallDictionary = Fixtures::path(u"speech/small.dict"_s);
const QString modelDictionary =
    QStringLiteral("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");

} // namespace

class TestPronunciationDictionary : public QObject
{
    Q_OBJECT

private slots:
    void subset_keepsOnlyTheTextsWords_data();
    void subset_keepsOnlyTheTextsWords();
    void unknownWord_takesTheFallbackOrIsUnchecked();
    void unreadableFile_isReported();
    void espeakPhonemes_mapToModelPhones_data();
    void espeakPhonemes_mapToModelPhones();
    void unknownWord_getsEspeakPhonesInTheModelSet();
};

// The text form has one line per pronunciation, with a second one marked (2) and a tab in the file
// turned into a blank. A word whose line has no phones adds nothing, nor does an empty word list,
// yet the load succeeds in both cases.
void TestPronunciationDictionary::subset_keepsOnlyTheTextsWords_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("second pronunciation")
        << QStringList{u"the"_s, u"cat"_s} << QByteArray("cat K AE T\nthe DH AH\nthe(2) DH IY\n");
    QTest::newRow("tab separated") << QStringList{u"sat"_s} << QByteArray("sat S AE T\n");
    QTest::newRow("line without phones ignored") << QStringList{u"badline"_s} << QByteArray();
    QTest::newRow("none wanted") << QStringList{} << QByteArray();
}

void TestPronunciationDictionary::subset_keepsOnlyTheTextsWords()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, expected);
    PronunciationDictionary dictionary;
    QVERIFY(dictionary.load(smallDictionary, words));
    QCOMPARE(dictionary.toText(), expected);
    // The phone set comes from the whole file and not from the words kept: the same eight phones
    // are expected in each run, even when no word is wanted.
    QCOMPARE(dictionary.phoneSet(),
             (QSet<QString>{u"DH"_s, u"AH"_s, u"IY"_s, u"K"_s, u"AE"_s, u"T"_s, u"S"_s, u"M"_s}));
}

void TestPronunciationDictionary::unknownWord_takesTheFallbackOrIsUnchecked()
{
    QStringList asked;
    // Answers for "tam" only when M is among the phones passed in, so the test also shows that the
    // file's phone set reaches the fallback.
    const auto fallback = [&](const QString &word, const QSet<QString> &phones) {
        asked.append(word);
        return word == u"tam"_s && phones.contains(u"M"_s) ? QStringList{u"T"_s, u"AE"_s, u"M"_s}
                                                           : QStringList();
    };
    PronunciationDictionary dictionary;
    QVERIFY(dictionary.load(smallDictionary, {u"cat"_s, u"tam"_s, u"zyx"_s, u"zyx"_s}, fallback));
    // "cat" is in the file and is never asked for; "zyx" is listed twice but asked for once.
    QCOMPARE(asked, (QStringList{u"tam"_s, u"zyx"_s}));
    // A guessed word counts as known as well as guessed. "zyx", which got an empty answer, appears
    // only among the unchecked words.
    QCOMPARE(dictionary.knownWords(), (QStringList{u"cat"_s, u"tam"_s}));
    QCOMPARE(dictionary.guessedWords(), QStringList{u"tam"_s});
    QCOMPARE(dictionary.uncheckedWords(), QStringList{u"zyx"_s});
    QCOMPARE(dictionary.pronunciations(u"tam"_s), QStringList{u"T AE M"_s});
}

// A file that opens but holds no entries fails like a missing one, and both leave a message. The
// temporary file has to be opened first, since it has no name on disk before that.
void TestPronunciationDictionary::unreadableFile_isReported()
{
    PronunciationDictionary dictionary;
    QVERIFY(!dictionary.load(u"/nonexistent/model.dict"_s, {u"cat"_s}));
    QVERIFY(!dictionary.errorString().isEmpty());
    QTemporaryFile empty;
    QVERIFY(empty.open());
    QVERIFY(!dictionary.load(empty.fileName(), {u"cat"_s}));
    QVERIFY(!dictionary.errorString().isEmpty());
}

// Stress marks in front of a phoneme are dropped, so 'oU gives plain OW. One phoneme can become
// two phones, as A@ becomes AA R, and an unknown one gives an empty list.
void TestPronunciationDictionary::espeakPhonemes_mapToModelPhones_data()
{
    QTest::addColumn<QString>("phoneme");
    QTest::addColumn<QStringList>("phones");
    QTest::newRow("stressed vowel") << u"'oU"_s << QStringList{u"OW"_s};
    QTest::newRow("secondary stress") << u",aI"_s << QStringList{u"AY"_s};
    QTest::newRow("r-coloured") << u"A@"_s << QStringList{u"AA"_s, u"R"_s};
    QTest::newRow("affricate") << u"dZ"_s << QStringList{u"JH"_s};
    QTest::newRow("flap") << u"t#"_s << QStringList{u"T"_s};
    QTest::newRow("unknown") << u"Y"_s << QStringList{};
}

void TestPronunciationDictionary::espeakPhonemes_mapToModelPhones()
{
    QFETCH(QString, phoneme);
    QFETCH(QStringList, phones);
    QCOMPARE(EspeakPhonemizer::mapPhoneme(phoneme), phones);
}

// "hello" is in the model, so only "tavisolt" reaches the phonemizer and is listed as guessed. The
// last check allows just T and AE: V, the third phone of the word, is then missing, and the answer
// is an empty list and not the phones that would fit.
void TestPronunciationDictionary::unknownWord_getsEspeakPhonesInTheModelSet()
{
    // The model is installed apart from the program, so its absence skips the test and is not
    // mistaken for a wrong guess.
    if (!QFile::exists(modelDictionary))
        QSKIP("The US English speech model is not installed");
    const EspeakPhonemizer phonemizer;
    PronunciationDictionary dictionary;
    QVERIFY(dictionary.load(modelDictionary, {u"hello"_s, u"tavisolt"_s},
                            [&](const QString &word, const QSet<QString> &phones) {
                                return phonemizer.phones(word, phones);
                            }));
    QCOMPARE(dictionary.guessedWords(), QStringList{u"tavisolt"_s});
    QCOMPARE(dictionary.pronunciations(u"tavisolt"_s), QStringList{u"T AE V IH S OW L T"_s});
    // Phones the model lacks make no guess: better unchecked than heard as something else.
    QVERIFY(phonemizer.phones(u"tavisolt"_s, {u"T"_s, u"AE"_s}).isEmpty());
}

// Only a core application object is created, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPronunciationDictionary)
#include "tst_pronunciation_dictionary.moc"
