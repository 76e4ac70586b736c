#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// Texts carry no identity in the collection file (titles repeat, positions move), so the
// history knows a text by a digest of the bytes the collection stores for it.
namespace TextFingerprint {

// 40 hexadecimal digits.
QByteArray of(QStringView text);
// The same for a text in the collection file's UTF-8 (Utf8Codec), as the collection holds it.
QByteArray ofEncoded(QByteArrayView utf8);

} // namespace TextFingerprint
