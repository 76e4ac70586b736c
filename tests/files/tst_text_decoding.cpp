/*
 * Feeds tables of bytes and strings to decode and normalized and compares what comes back. Each
 * slot ending in _data fills the rows, and the slot of the same name runs once for each row. As
 * the rows show, a byte order mark settles the encoding, while bytes without one are read as UTF-8
 * and, if that fails, as Windows-1252. A refused row expects an empty text, yet still the encoding
 * in which the reading failed.
 */
#include "files/text_decoding.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Makes the enum known to the meta-type system, through which addColumn and QFETCH pass their
// values.
Q_DECLARE_METATYPE(TextDecoding::Encoding)
Q_DECLARE_METATYPE(TextDecoding::Problem)

// Which encoding a file's bytes are read in, which bytes are refused, and how line ends and
// control characters come out.
class TstTextDecoding : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        using E = TextDecoding::Encoding;
        using P = TextDecoding::Problem;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<E>("encoding");
        QTest::addColumn<P>("problem");

        QTest::newRow("empty") << QByteArray() << QString() << E::Utf8 << P::None;
        QTest::newRow("ascii") << "plain words\r\n"_ba << u"plain words\r\n"_s << E::Utf8
                               << P::None;
        // The literal is split after \x9f because a hex escape takes in every hex digit that
        // follows, and the "e" would be one.
        QTest::newRow("utf-8 without a mark") << "Gr\xc3\xbc\xc3\x9f"
                                                 "e \xe2\x80\x94 \xf0\x9f\x98\x80"_ba
                                              << u"Grüße — 😀"_s << E::Utf8 << P::None;
        QTest::newRow("utf-8 mark removed")
            << "\xef\xbb\xbf\xc3\xa9t\xc3\xa9"_ba << u"été"_s << E::Utf8WithMark << P::None;
        // The length is given because the zero bytes would otherwise end the array early.
        QTest::newRow("utf-16 little endian")
            << QByteArray("\xff\xfe\x48\x00\xe9\x00\x0d\x00\x0a\x00", 10) << u"Hé\r\n"_s
            << E::Utf16LittleEndian << P::None;
        // D83D and DE00 together make U+1F600: 0x10000 + (0x3D << 10) + 0x200.
        QTest::newRow("utf-16 big endian with a surrogate pair")
            << QByteArray("\xfe\xff\x00\x41\xd8\x3d\xde\x00", 8) << u"A😀"_s << E::Utf16BigEndian
            << P::None;
        // E9 would open a three-byte UTF-8 sequence, but a blank follows, so the whole input is
        // read as Windows-1252.
        QTest::newRow("windows-1252 quotes, euro, accents")
            << "caf\xe9 \x93quoted\x94 \x80 \x85"_ba << u"café “quoted” € …"_s << E::Windows1252
            << P::None;
        QTest::newRow("utf-8 cut short at the end falls back")
            << "abc\xc3"_ba << u"abcÃ"_s << E::Windows1252 << P::None;
        // C0 AF would spell "/" in two bytes; UTF-8 allows only the shortest form, so this is no
        // UTF-8.
        QTest::newRow("overlong utf-8 falls back")
            << "\xc0\xaf"_ba << u"À¯"_s << E::Windows1252 << P::None;
        QTest::newRow("encoded surrogate is no utf-8")
            << "\xed\xa0\xbd"_ba << u"í\u00a0½"_s << E::Windows1252 << P::None;

        QTest::newRow("nul byte") << QByteArray("text\0more", 9) << QString() << E::Utf8
                                  << P::Binary;
        // The zero byte in 41 00 is just half of "A"; what makes it binary is the unit 00 00 after
        // it.
        QTest::newRow("utf-16 holding a nul character")
            << QByteArray("\xff\xfe\x41\x00\x00\x00", 6) << QString() << E::Utf16LittleEndian
            << P::Binary;
        QTest::newRow("utf-32 mark reads as utf-16 with a nul")
            << QByteArray("\xff\xfe\x00\x00\x41\x00\x00\x00", 8) << QString()
            << E::Utf16LittleEndian << P::Binary;
        // 81 fails as UTF-8 too, being a continuation byte with no lead, so both readings are used
        // up.
        QTest::newRow("byte unassigned in windows-1252")
            << "bad \x81 byte"_ba << QString() << E::Windows1252 << P::Undecodable;
        QTest::newRow("utf-16 of an odd length")
            << QByteArray("\xff\xfe\x41\x00\x42", 5) << QString() << E::Utf16LittleEndian
            << P::Undecodable;
        // D800 needs a low surrogate after it, but 0041 follows.
        QTest::newRow("utf-16 lone surrogate")
            << QByteArray("\xff\xfe\x00\xd8\x41\x00", 6) << QString() << E::Utf16LittleEndian
            << P::Undecodable;
        // With a mark there is no fallback: C3 28 would be readable as Windows-1252 and is refused
        // all the same.
        QTest::newRow("utf-8 mark over invalid utf-8")
            << "\xef\xbb\xbf\xc3\x28"_ba << QString() << E::Utf8WithMark << P::Undecodable;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(TextDecoding::Encoding, encoding);
        QFETCH(TextDecoding::Problem, problem);
        const TextDecoding::Result result = TextDecoding::decode(bytes);
        QCOMPARE(result.problem, problem);
        QCOMPARE(result.encoding, encoding);
        QCOMPARE(result.text, text);
    }

    void normalized_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lf") << u"a\nb\n"_s << u"a\r\nb\r\n"_s;
        QTest::newRow("cr") << u"a\rb"_s << u"a\r\nb"_s;
        QTest::newRow("cr lf kept") << u"a\r\nb"_s << u"a\r\nb"_s;
        // The first CR stands alone and only the second pairs with the LF, which makes two ends
        // and not three.
        QTest::newRow("cr cr lf is two ends") << u"a\r\r\nb"_s << u"a\r\n\r\nb"_s;
        QTest::newRow("lf cr is two ends") << u"a\n\rb"_s << u"a\r\n\r\nb"_s;
        QTest::newRow("cr at the very end") << u"a\r"_s << u"a\r\n"_s;
        QTest::newRow("unicode and form feed ends")
            << u"a\u0085b\u2028c\u2029d\ve\ff"_s << u"a\r\nb\r\nc\r\nd\r\ne\r\nf"_s;
        QTest::newRow("tab kept, controls dropped")
            << u"\ta\u0003b\u0001c\u007fd\u0090e"_s << u"\tabcde"_s;
        QTest::newRow("nothing to change") << u"Ünïcödé words"_s << u"Ünïcödé words"_s;
    }
    void normalized()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextDecoding::normalized(text), expected);
    }
};

QTEST_GUILESS_MAIN(TstTextDecoding)
#include "tst_text_decoding.moc"
