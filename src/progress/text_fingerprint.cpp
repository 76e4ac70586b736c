#include "progress/text_fingerprint.h"

#include "storage/utf8_codec.h"

#include <QCryptographicHash>

namespace TextFingerprint {

QByteArray of(QStringView text)
{
    return QCryptographicHash::hash(Utf8Codec::encode(text), QCryptographicHash::Sha1).toHex();
}

} // namespace TextFingerprint
