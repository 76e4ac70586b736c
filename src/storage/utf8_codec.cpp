#include "storage/utf8_codec.h"

namespace Utf8Codec {

// Both directions write into storage sized for the longest result and cut it to length once:
// a collection's texts run to megabytes, and appending one unit at a time costs more than
// the conversion itself.

QByteArray encode(QStringView text)
{
    QByteArray out(text.size() * 3, Qt::Uninitialized);
    char *to = out.data();
    for (QChar qc : text) {
        const char16_t v = qc.unicode();
        if (v < 0x80) {
            *to++ = char(v);
        } else if (v < 0x800) {
            *to++ = char(0xC0 + (v >> 6));
            *to++ = char(0x80 + (v & 0x3F));
        } else {
            *to++ = char(0xE0 + (v >> 12));
            *to++ = char(0x80 + ((v >> 6) & 0x3F));
            *to++ = char(0x80 + (v & 0x3F));
        }
    }
    out.truncate(to - out.constData());
    out.squeeze();
    return out;
}

QString decode(QByteArrayView bytes)
{
    static constexpr quint32 offsets[7] = {0,         0,          0x3080,    0xE2080,
                                           0x3C82080, 0xFA082080, 0x82082080};
    // No sequence gives more code units than it has bytes.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *to = begin;
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar first = data[i];
        if (first < 0x80) {
            *to++ = first;
            ++i;
            continue;
        }
        const int length = first < 0xC0   ? 1
                           : first < 0xE0 ? 2
                           : first < 0xF0 ? 3
                           : first < 0xF8 ? 4
                           : first < 0xFC ? 5
                                          : 6;
        if (i + length > n) {
            *to++ = QChar::ReplacementCharacter;
            break;
        }
        quint32 value = 0;
        for (int k = 0; k < length - 1; ++k)
            value = (value + data[i + k]) << 6;
        value = value + data[i + length - 1] - offsets[length];
        i += length;
        if (value <= 0xFFFF) {
            *to++ = char16_t(value);
        } else if (value <= 0x7FFFFFFF) {
            const quint32 w = value - 0x10000;
            *to++ = char16_t((0xD800 + (w >> 10)) & 0xFFFF);
            *to++ = char16_t((0xDC00 + (w & 0x3FF)) & 0xFFFF);
        } else {
            *to++ = QChar::ReplacementCharacter;
        }
    }
    out.truncate(to - begin);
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
