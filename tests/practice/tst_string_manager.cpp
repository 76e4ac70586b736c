#include "practice/string_manager.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QString units(std::initializer_list<char16_t> codes)
{
    QString s;
    for (char16_t c : codes)
        s.append(QChar(c));
    return s;
}
} // namespace

// The character classes, the token rules and the collection file's UTF-8 conversions.
class TstStringManager : public QObject
{
    Q_OBJECT

private slots:
    void separatorSet_hasTheSixtyTwoCharacters();

    void splitIntoTokens_data();
    void splitIntoTokens();
    void leadingSeparators_data();
    void leadingSeparators();

    void toUtf8_data();
    void toUtf8();
    void fromUtf8_data();
    void fromUtf8();
    void roundTrip_keepsEveryCodeUnit();
    void fromUtf8_arbitraryBytes_neverFails();

    void removeAndCount_data();
    void removeAndCount();
    void containsDigit_data();
    void containsDigit();
    void splitAtSet_data();
    void splitAtSet();
    void replaceAll_data();
    void replaceAll();
};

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
    QTest::newRow("none") << u"a"_s << u"a b"_s << QString();
    QTest::newRow("missing gives line") << u"zz"_s << u"-- a"_s << u"-- a"_s;
}

void TstStringManager::leadingSeparators()
{
    QFETCH(QString, token);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(StringManager::leadingSeparators(token, line), expected);
}

void TstStringManager::toUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << u"Ab"_s << QByteArray("Ab");
    QTest::newRow("e acute") << u"\u00E9"_s << QByteArray("\xC3\xA9");
    QTest::newRow("euro") << u"\u20AC"_s << QByteArray("\xE2\x82\xAC");
    QTest::newRow("emoji as two surrogates")
        << u"\U0001F600"_s << QByteArray("\xED\xA0\xBD\xED\xB8\x80");
    QTest::newRow("lone high surrogate")
        << QString(QChar(char16_t(0xD800))) << QByteArray("\xED\xA0\x80");
    QTest::newRow("code 0") << QString(QChar(char16_t(0))) << QByteArray(1, '\0');
}

void TstStringManager::toUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(StringManager::toUtf8(text), bytes);
}

void TstStringManager::fromUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("four-byte emoji") << QByteArray("\xF0\x9F\x98\x80") << u"\U0001F600"_s;
    QTest::newRow("surrogate sequences")
        << QByteArray("\xED\xA0\xBD\xED\xB8\x80") << u"\U0001F600"_s;
    QTest::newRow("stray continuation byte") << QByteArray("a\x85z") << u"a\u0085z"_s;
    QTest::newRow("overlong two-byte slash") << QByteArray("\xC0\xAF") << u"/"_s;
    QTest::newRow("two bytes") << QByteArray("\xC3\xA9") << u"\u00E9"_s;
    QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << u"\u20AC"_s;
    QTest::newRow("bad continuation wraps") << QByteArray("\xC3\x41") << u"\u0081"_s;
    QTest::newRow("lone surrogate sequence")
        << QByteArray("\xED\xA0\x80") << QString(QChar(char16_t(0xD800)));
    QTest::newRow("five bytes") << QByteArray("\xF8\x88\x80\x80\x80") << units({0xDFC0, 0xDC00});
    QTest::newRow("five bytes giving zero")
        << QByteArray("\xF8\x80\x80\x80\x80") << QString(QChar(char16_t(0)));
    QTest::newRow("six bytes, largest pair")
        << QByteArray("\xFD\xBF\xBF\xBF\xBF\xBF") << units({0xD7BF, 0xDFFF});
    QTest::newRow("six bytes beyond range")
        << QByteArray("\xFE\x80\x80\x80\x80\x80") << u"\uFFFD"_s;
    QTest::newRow("all ones") << QByteArray("\xFF\xBF\xBF\xBF\xBF\xBF") << u"\uFFFD"_s;
    QTest::newRow("cut-short two") << QByteArray("ab\xC3") << u"ab\uFFFD"_s;
    QTest::newRow("cut-short three") << QByteArray("\xE2\x82") << u"\uFFFD"_s;
    QTest::newRow("cut-short four") << QByteArray("x\xF0\x9F\x98") << u"x\uFFFD"_s;
    QTest::newRow("cut-short six") << QByteArray("\xFF") << u"\uFFFD"_s;
}

void TstStringManager::fromUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(StringManager::fromUtf8(bytes), text);
}

void TstStringManager::roundTrip_keepsEveryCodeUnit()
{
    QString all;
    for (int v = 0; v <= 0xFFFF; ++v)
        all.append(QChar(char16_t(v)));
    QCOMPARE(StringManager::fromUtf8(StringManager::toUtf8(all)), all);
}

void TstStringManager::fromUtf8_arbitraryBytes_neverFails()
{
    // Every lead byte followed by every possible cut: nothing may read past the end.
    for (int lead = 0; lead < 256; ++lead) {
        for (int len = 1; len <= 6; ++len) {
            QByteArray bytes(1, char(lead));
            bytes.append(QByteArray(len - 1, char(0xBF)));
            const QString text = StringManager::fromUtf8(bytes);
            QVERIFY(!text.isEmpty());
            QVERIFY(text.size() <= bytes.size() * 2);
        }
    }
}

void TstStringManager::removeAndCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("count");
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
    QCOMPARE(StringManager::removeCharacters(text, set), removed);
    QCOMPARE(StringManager::countCharacters(text, set), qsizetype(count));
}

void TstStringManager::containsDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("ascii digit") << u"abc7"_s << true;
    QTest::newRow("no digit") << u"abc"_s << false;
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
    QTest::newRow("not rescanned") << u"aa"_s << u"a"_s << u"aa"_s << u"aaaa"_s;
    QTest::newRow("case-sensitive") << u"Aa"_s << u"a"_s << u"x"_s << u"Ax"_s;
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

QTEST_GUILESS_MAIN(TstStringManager)
#include "tst_string_manager.moc"
