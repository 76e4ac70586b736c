/*
 * Turns the raw bytes of a text file into a QString and, as a separate second step, brings its
 * line ends and control characters to one form. decode picks the encoding from the leading mark,
 * or tries UTF-8 and then Windows-1252 when there is none, and passes the bytes to one of three
 * decoders. Each decoder returns false on input it cannot map and may then leave partial text
 * behind, which decode clears. Nothing is kept between calls.
 */
#include "files/text_decoding.h"

#include <QStringDecoder>

#include <array>

namespace {

// U+FFFF is a noncharacter in Unicode, so no assigned byte of the table can map to it by accident.
constexpr char16_t undefined = 0xFFFF;

// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1. Five bytes are not
// assigned.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC,    undefined, 0x201A, 0x0192, 0x201E, 0x2026,    0x2020, 0x2021,
    0x02C6,    0x2030,    0x0160, 0x2039, 0x0152, undefined, 0x017D, undefined,
    undefined, 0x2018,    0x2019, 0x201C, 0x201D, 0x2022,    0x2013, 0x2014,
    0x02DC,    0x2122,    0x0161, 0x203A, 0x0153, undefined, 0x017E, 0x0178,
};

bool decodeWindows1252(QByteArrayView bytes, QString &out)
{
    out.resize(bytes.size());
    QChar *target = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char16_t c = byte;
        if (byte >= 0x80 && byte < 0xA0) {
            // Byte 0x80 reads entry 0, the euro sign; 0x81 reads entry 1 and fails the whole text.
            // 0xE9 lies above the table and stays U+00E9.
            c = windows1252High[byte - 0x80];
            if (c == undefined)
                return false;
        }
        target[i] = QChar(c);
    }
    return true;
}

bool decodeUtf8(QByteArrayView bytes, QString &out)
{
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion runs when the result is assigned to the string, so hasError means something
    // only after this line.
    out = decoder.decode(bytes);
    return !decoder.hasError();
}

// Written out because the library's decoder passes an odd last byte and lone surrogates on
// without an error.
bool decodeUtf16(QByteArrayView bytes, bool littleEndian, QString &out)
{
    if (bytes.size() % 2 != 0)
        return false;
    const qsizetype n = bytes.size() / 2;
    out.resize(n);
    QChar *target = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        target[i] = QChar(char16_t(littleEndian ? (second << 8) | first : (first << 8) | second));
    }
    // A high surrogate must be followed at once by a low one. The extra step skips that low half,
    // which would otherwise be taken for a lone one.
    for (qsizetype i = 0; i < n; ++i) {
        if (target[i].isHighSurrogate()) {
            if (i + 1 >= n || !target[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (target[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

TextDecoding::Result TextDecoding::decode(QByteArrayView bytes)
{
    Result result;
    bool decoded = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.encoding = Encoding::Utf8WithMark;
        decoded = decodeUtf8(bytes.sliced(3), result.text);
    } else if (bytes.startsWith("\xFF\xFE")) {
        result.encoding = Encoding::Utf16LittleEndian;
        decoded = decodeUtf16(bytes.sliced(2), true, result.text);
    } else if (bytes.startsWith("\xFE\xFF")) {
        result.encoding = Encoding::Utf16BigEndian;
        decoded = decodeUtf16(bytes.sliced(2), false, result.text);
    } else {
        // UTF-16 holds NUL bytes in every ASCII character; the other encodings never do.
        if (bytes.contains('\0')) {
            result.problem = Problem::Binary;
            return result;
        }
        // UTF-8 goes first because Windows-1252 accepts nearly every byte: C3 A9 is "é" in UTF-8
        // but would pass as "Ã©".
        decoded = decodeUtf8(bytes, result.text);
        if (!decoded) {
            result.encoding = Encoding::Windows1252;
            decoded = decodeWindows1252(bytes, result.text);
        }
    }
    // Texts with a mark skipped the byte check above, so NUL is looked for again among the decoded
    // characters.
    if (!decoded)
        result.problem = Problem::Undecodable;
    else if (result.text.contains(QChar(u'\0')))
        result.problem = Problem::Binary;
    if (result.problem != Problem::None)
        result.text.clear();
    return result;
}

QString TextDecoding::normalized(QStringView text)
{
    QString out;
    // A bare LF grows by one character, so the spare 1/32 covers lines of 32 characters or more on
    // average; shorter lines only cost a reallocation.
    out.reserve(text.size() + text.size() / 32);
    const qsizetype n = text.size();
    // Runs of ordinary characters are copied whole; a 10 MB text has few line ends per run.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const bool ordinary =
            (c >= 0x20 && c < 0x7F) || c == u'\t' || (c > 0x9F && c != 0x2028 && c != 0x2029);
        if (ordinary)
            continue;
        out.append(text.sliced(runStart, i - runStart));
        runStart = i + 1;
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x0085 || c == 0x2028 ||
            c == 0x2029) {
            // CR LF counts as one line end: in "a\r\nb" the CR at 1 moves the next run's start to
            // 3.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                runStart = ++i + 1;
            out.append(u"\r\n");
        }
        // Other control characters are dropped.
    }
    out.append(text.sliced(runStart));
    return out;
}
