#include "progress/text_fingerprint.h"

#include "practice/string_manager.h"

#include <QCryptographicHash>

namespace TextFingerprint {

QByteArray of(QStringView text)
{
    return QCryptographicHash::hash(StringManager::toUtf8(text), QCryptographicHash::Sha1).toHex();
}

} // namespace TextFingerprint
