/*
 * Pins down Utf8Codec in two ways: tables of exact bytes and text for single conversions, then
 * sweeps that test a rule over whole ranges of input. The tables expect a surrogate to become a
 * three-byte sequence of its own, and malformed bytes to decode to some text instead of an error.
 * The last sweep judges isCanonical by decoding and encoding again, so its verdict rests on the
 * conversions the tables cover. The tests share no state.
 */
#include "storage/utf8_codec.h"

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

// The collection file's UTF-8 conversions.
class TstUtf8Codec : public QObject
{
    Q_OBJECT

private slots:
    void toUtf8_data();
    void toUtf8();
    void fromUtf8_data();
    void fromUtf8();
    void roundTrip_keepsEveryCodeUnit();
    void fromUtf8_arbitraryBytes_neverFails();
    void isCanonical_agreesWithARoundTrip();
};

void TstUtf8Codec::toUtf8_data()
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
    // The count constructor is needed here: QByteArray("\0") would stop at the terminator and be
    // empty.
    QTest::newRow("code 0") << QString(QChar(char16_t(0))) << QByteArray(1, '\0');
}

void TstUtf8Codec::toUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Utf8Codec::encode(text), bytes);
}

void TstUtf8Codec::fromUtf8_data()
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
    // 0x80 is subtracted from the second byte, not masked off: (3 << 6) + (0x41 - 0x80) = 0xC0 -
    // 0x3F = 0x81.
    QTest::newRow("bad continuation wraps") << QByteArray("\xC3\x41") << u"\u0081"_s;
    QTest::newRow("lone surrogate sequence")
        << QByteArray("\xED\xA0\x80") << QString(QChar(char16_t(0xD800)));
    // The value is 8 << 18 = 0x200000. Less 0x10000 and shifted right by 10 it is 0x7C0, so the
    // first unit is 0xD800 + 0x7C0 = 0xDFC0, outside the high surrogates.
    QTest::newRow("five bytes") << QByteArray("\xF8\x88\x80\x80\x80") << units({0xDFC0, 0xDC00});
    QTest::newRow("five bytes giving zero")
        << QByteArray("\xF8\x80\x80\x80\x80") << QString(QChar(char16_t(0)));
    // The value 0x7FFFFFFF gives 0xD800 + 0x1FFFBF = 0x20D7BF, of which the 16-bit unit keeps
    // 0xD7BF.
    QTest::newRow("six bytes, largest pair")
        << QByteArray("\xFD\xBF\xBF\xBF\xBF\xBF") << units({0xD7BF, 0xDFFF});
    QTest::newRow("six bytes beyond range")
        << QByteArray("\xFE\x80\x80\x80\x80\x80") << u"\uFFFD"_s;
    QTest::newRow("all ones") << QByteArray("\xFF\xBF\xBF\xBF\xBF\xBF") << u"\uFFFD"_s;
    // A sequence cut off by the end of input becomes one U+FFFD in total, however many of its
    // bytes are present.
    QTest::newRow("cut-short two") << QByteArray("ab\xC3") << u"ab\uFFFD"_s;
    QTest::newRow("cut-short three") << QByteArray("\xE2\x82") << u"\uFFFD"_s;
    QTest::newRow("cut-short four") << QByteArray("x\xF0\x9F\x98") << u"x\uFFFD"_s;
    QTest::newRow("cut-short six") << QByteArray("\xFF") << u"\uFFFD"_s;
}

void TstUtf8Codec::fromUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Utf8Codec::decode(bytes), text);
}

void TstUtf8Codec::roundTrip_keepsEveryCodeUnit()
{
    QString all;
    // The counter is an int because a char16_t would wrap to 0 after 0xFFFF and the loop would
    // never end.
    for (int v = 0; v <= 0xFFFF; ++v)
        all.append(QChar(char16_t(v)));
    QCOMPARE(Utf8Codec::decode(Utf8Codec::encode(all)), all);
}

void TstUtf8Codec::fromUtf8_arbitraryBytes_neverFails()
{
    // Every lead byte followed by every possible cut: nothing may read past the end.
    for (int lead = 0; lead < 256; ++lead) {
        for (int len = 1; len <= 6; ++len) {
            QByteArray bytes(1, char(lead));
            bytes.append(QByteArray(len - 1, char(0xBF)));
            const QString text = Utf8Codec::decode(bytes);
            // Non-empty input must give at least one unit, and at most a surrogate pair per byte.
            QVERIFY(!text.isEmpty());
            QVERIFY(text.size() <= bytes.size() * 2);
        }
    }
}

void TstUtf8Codec::isCanonical_agreesWithARoundTrip()
{
    const auto bytesOf = [](std::initializer_list<int> values) {
        QByteArray bytes;
        for (int v : values)
            bytes.append(char(v));
        return bytes;
    };
    const auto check = [](const QByteArray &bytes) {
        // The overlong C0 AF, for example, decodes to "/" and encodes as 2F, so it is not
        // canonical.
        const bool roundTrips = Utf8Codec::encode(Utf8Codec::decode(bytes)) == bytes;
        // QFAIL returns only from this lambda, so the loops go on to the remaining inputs after a
        // mismatch.
        if (Utf8Codec::isCanonical(bytes) != roundTrips)
            QFAIL(qPrintable(u"bytes "_s + QString::fromLatin1(bytes.toHex(' '))));
    };
    // Every input of one and two bytes, then three-byte inputs whose later bytes lie at the
    // edges of the continuation range.
    for (int a = 0; a < 256; ++a) {
        check(bytesOf({a}));
        for (int b = 0; b < 256; ++b)
            check(bytesOf({a, b}));
    }
    // 0x9F and 0xA0 matter as second bytes: after ED, A0 begins the surrogates, and after E0 it
    // begins the values that need three bytes.
    const int edges[] = {0x00, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (int a = 0x80; a < 256; ++a) {
        for (int b : edges) {
            for (int c : edges)
                check(bytesOf({a, b, c}));
        }
    }
    // Long text, a character beyond U+FFFF from elsewhere, a lone surrogate of our own.
    check(Utf8Codec::encode(u"Gr\u00fc\u00dfe, \u4e16\u754c \u2014 fine."_s));
    // Not canonical, since encoding writes the pair as six bytes.
    check(QByteArray("\xF0\x9F\x98\x80"));
    check(Utf8Codec::encode(units({u'a', 0xD83D, u'b'})));
}

QTEST_GUILESS_MAIN(TstUtf8Codec)
#include "tst_utf8_codec.moc"
