#include "storage/utf8_codec.h"

namespace Utf8Codec {

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 3);
    for (QChar qc : text) {
        const char16_t v = qc.unicode();
        if (v < 0x80) {
            out.append(char(v));
        } else if (v < 0x800) {
            out.append(char(0xC0 + (v >> 6)));
            out.append(char(0x80 + (v & 0x3F)));
        } else {
            out.append(char(0xE0 + (v >> 12)));
            out.append(char(0x80 + ((v >> 6) & 0x3F)));
            out.append(char(0x80 + (v & 0x3F)));
        }
    }
    out.squeeze();
    return out;
}

QString decode(QByteArrayView bytes)
{
    static constexpr quint32 offsets[7] = {0,         0,          0x3080,    0xE2080,
                                           0x3C82080, 0xFA082080, 0x82082080};
    QString out;
    out.reserve(bytes.size());
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar first = data[i];
        const int length = first < 0xC0   ? 1
                           : first < 0xE0 ? 2
                           : first < 0xF0 ? 3
                           : first < 0xF8 ? 4
                           : first < 0xFC ? 5
                                          : 6;
        if (i + length > n) {
            out.append(QChar::ReplacementCharacter);
            break;
        }
        quint32 value = 0;
        for (int k = 0; k < length - 1; ++k)
            value = (value + data[i + k]) << 6;
        value = value + data[i + length - 1] - offsets[length];
        i += length;
        if (value <= 0xFFFF) {
            out.append(QChar(char16_t(value)));
        } else if (value <= 0x7FFFFFFF) {
            const quint32 w = value - 0x10000;
            out.append(QChar(char16_t((0xD800 + (w >> 10)) & 0xFFFF)));
            out.append(QChar(char16_t((0xDC00 + (w & 0x3FF)) & 0xFFFF)));
        } else {
            out.append(QChar::ReplacementCharacter);
        }
    }
    return out;
}

bool isCanonical(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    const auto continues = [&](qsizetype at) { return at < n && (data[at] & 0xC0) == 0x80; };
    qsizetype i = 0;
    while (i < n) {
        const uchar first = data[i];
        if (first < 0x80) {
            ++i;
        } else if (first >= 0xC2 && first < 0xE0 && continues(i + 1)) {
            i += 2;
        } else if (first >= 0xE0 && first < 0xF0 && continues(i + 1) && continues(i + 2) &&
                   (first > 0xE0 || data[i + 1] >= 0xA0)) {
            // Surrogates are written one by one, so they count; too long a form does not.
            i += 3;
        } else {
            // A lone continuation, a form too long or cut short, or a character beyond
            // U+FFFF, which is written back as two surrogates.
            return false;
        }
    }
    return true;
}

} // namespace Utf8Codec
