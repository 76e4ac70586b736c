#include "progress/text_fingerprint.h"

#include "storage/utf8_codec.h"

#include <QCryptographicHash>

namespace TextFingerprint {

QByteArray of(QStringView text)
{
    return QCryptographicHash::hash(Utf8Codec::encode(text), QCryptographicHash::Sha1).toHex();
}

QByteArray ofEncoded(QByteArrayView utf8)
{
    // Bytes that decode and encode to themselves need neither.
    if (Utf8Codec::isCanonical(utf8))
        return QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex();
    return of(Utf8Codec::decode(utf8));
}

} // namespace TextFingerprint
