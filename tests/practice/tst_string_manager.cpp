/*
 * Runs the text helpers of StringManager over tables of named rows. Each slot ending in _data
 * fills a table, and Qt Test then calls the slot of the same name once per row, where QFETCH reads
 * the columns by their names, so a column's name and type must match in both. The slots share no
 * state and can run in any order. Some tables feed two functions, which ties their results
 * together.
 */
#include "practice/string_manager.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The character classes, the token rules and the set operations.
class TstStringManager : public QObject
{
    Q_OBJECT

private slots:
    void separatorSet_hasTheSixtyTwoCharacters();

    void splitIntoTokens_data();
    void splitIntoTokens();
    void leadingSeparators_data();
    void leadingSeparators();

    void removeAndCount_data();
    void removeAndCount();
    void containsDigit_data();
    void containsDigit();
    void splitAtSet_data();
    void splitAtSet();
    void replaceAll_data();
    void replaceAll();
};

// Compares isSeparator() with membership in separators() for the code units below 0x3000, so
// neither can change there without the other. The size check also notices a character added to or
// dropped from both.
void TstStringManager::separatorSet_hasTheSixtyTwoCharacters()
{
    const QStringView set = StringManager::separators();
    QCOMPARE(set.size(), 62);
    for (char16_t c = 0; c < 0x3000; ++c) {
        const bool expected = set.contains(QChar(c));
        QCOMPARE(StringManager::isSeparator(c), expected);
    }
    // Word characters that look like punctuation.
    for (char16_t c : {u'\'', u'`', char16_t(0), char16_t(127), char16_t(0xA0), char16_t(0x2014)})
        QVERIFY(!StringManager::isSeparator(c));
    QVERIFY(StringManager::isSeparator(u'-'));
    QVERIFY(StringManager::isSeparator(u'\t'));
}

void TstStringManager::splitIntoTokens_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QStringList>("cores");

    // The two blanks at the start belong to no token, while the separators after a word stay with
    // it: the first token is "Hello, " and its core "Hello".
    QTest::newRow("leading blanks dropped")
        << u"  Hello, world!"_s << QStringList{u"Hello, "_s, u"world!"_s}
        << QStringList{u"Hello"_s, u"world"_s};
    QTest::newRow("apostrophe joins")
        << u"don't"_s << QStringList{u"don't"_s} << QStringList{u"don't"_s};
    QTest::newRow("hyphen splits") << u"well-known"_s << QStringList{u"well-"_s, u"known"_s}
                                   << QStringList{u"well"_s, u"known"_s};
    QTest::newRow("em dash is a word")
        << u"a \u2014 b"_s << QStringList{u"a "_s, u"\u2014 "_s, u"b"_s}
        << QStringList{u"a"_s, u"\u2014"_s, u"b"_s};
    QTest::newRow("no-break space joins") << u"a\u00A0b c"_s << QStringList{u"a\u00A0b "_s, u"c"_s}
                                          << QStringList{u"a\u00A0b"_s, u"c"_s};
    QTest::newRow("tab stays behind")
        << u"one\ttwo"_s << QStringList{u"one\t"_s, u"two"_s} << QStringList{u"one"_s, u"two"_s};
    // A line of separators alone gives an empty list, not a list with one empty token.
    QTest::newRow("dots only") << u"..."_s << QStringList{} << QStringList{};
    QTest::newRow("stars") << u"* * *"_s << QStringList{} << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{} << QStringList{};
    QTest::newRow("code 0 and 127 are word characters")
        << u"a\u0000b \u007F"_s << QStringList{u"a\u0000b "_s, u"\u007F"_s}
        << QStringList{u"a\u0000b"_s, u"\u007F"_s};
}

void TstStringManager::splitIntoTokens()
{
    QFETCH(QString, line);
    QFETCH(QStringList, tokens);
    QFETCH(QStringList, cores);
    const QStringList got = StringManager::splitIntoTokens(line);
    QCOMPARE(got, tokens);
    // The cores come from the tokens just produced, not from the expected ones. A failed QCOMPARE
    // returns from the slot, so this part runs only on matching tokens.
    QStringList gotCores;
    for (const QString &t : got)
        gotCores.append(StringManager::wordCore(t));
    QCOMPARE(gotCores, cores);
}

void TstStringManager::leadingSeparators_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks") << u"Hello, "_s << u"  Hello, world!"_s << u"  "_s;
    // QCOMPARE treats a null QString and an empty one as equal, so either passes here.
    QTest::newRow("none") << u"a"_s << u"a b"_s << QString();
    // A token that does not occur in the line gives back the whole line, letters included, so the
    // result is not always made of separators.
    QTest::newRow("missing gives line") << u"zz"_s << u"-- a"_s << u"-- a"_s;
}

void TstStringManager::leadingSeparators()
{
    QFETCH(QString, token);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(StringManager::leadingSeparators(token, line), expected);
}

void TstStringManager::removeAndCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("count");
    // Built from a QChar to get a string of length one. As a set it holds one character, unlike
    // the empty set in the last row, which matches nothing.
    const QString zero(QChar(char16_t(0)));
    QTest::newRow("separators") << u"(Hello), "_s << StringManager::separators().toString()
                                << u"Hello"_s << 4;
    QTest::newRow("code 0") << (u"a"_s + zero + u"b"_s + zero) << zero << u"ab"_s << 2;
    QTest::newRow("empty text") << QString() << u"x"_s << QString() << 0;
    QTest::newRow("empty set") << u"abc"_s << QString() << u"abc"_s << 0;
}

void TstStringManager::removeAndCount()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(QString, removed);
    QFETCH(int, count);
    // Both functions get the same text and set, so the count must equal the length lost: "(Hello),
    // " has 9 characters, "Hello" has 5, and the count is 4.
    QCOMPARE(StringManager::removeCharacters(text, set), removed);
    QCOMPARE(StringManager::countCharacters(text, set), qsizetype(count));
}

void TstStringManager::containsDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("ascii digit") << u"abc7"_s << true;
    QTest::newRow("no digit") << u"abc"_s << false;
    // Only 0 to 9 should count. QChar::isDigit() would accept this character, and
    // QChar::isNumber() the superscript in the next row.
    QTest::newRow("arabic-indic digit is not") << u"\u0663"_s << false;
    QTest::newRow("superscript two is not") << u"\u00B2"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TstStringManager::containsDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(StringManager::containsDigit(text), expected);
}

void TstStringManager::splitAtSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("runs");
    // Empty runs are dropped, both between two commas and after the last one. A run's index is
    // therefore not its field number: 30 is the fourth field but stands at index 2.
    QTest::newRow("widths") << u"12,7,,30,"_s << u","_s << QStringList{u"12"_s, u"7"_s, u"30"_s};
    QTest::newRow("only separators") << u",,,"_s << u","_s << QStringList{};
    QTest::newRow("empty") << QString() << u","_s << QStringList{};
    QTest::newRow("no separator") << u"abc"_s << u","_s << QStringList{u"abc"_s};
}

void TstStringManager::splitAtSet()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(QStringList, runs);
    QCOMPARE(StringManager::splitAtSet(text, set), runs);
}

void TstStringManager::replaceAll_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("simple") << u"a-b-c"_s << u"-"_s << u"+"_s << u"a+b+c"_s;
    // The search goes on after the inserted text. Each of the two letters becomes "aa", which
    // gives four; searching the replacement again would never end.
    QTest::newRow("not rescanned") << u"aa"_s << u"a"_s << u"aa"_s << u"aaaa"_s;
    QTest::newRow("case-sensitive") << u"Aa"_s << u"a"_s << u"x"_s << u"Ax"_s;
    // An empty search text leaves the source as it is, rather than matching between the letters.
    QTest::newRow("empty find") << u"abc"_s << QString() << u"x"_s << u"abc"_s;
    QTest::newRow("empty source") << QString() << u"a"_s << u"x"_s << QString();
    QTest::newRow("to nothing") << u"a#b#"_s << u"#"_s << QString() << u"ab"_s;
}

void TstStringManager::replaceAll()
{
    QFETCH(QString, source);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(StringManager::replaceAll(source, find, replacement), expected);
}

// Starts a QCoreApplication, so these tests run without a display; a test that needs fonts or
// widgets would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TstStringManager)
#include "tst_string_manager.moc"
