#pragma once

#include <QByteArray>
#include <QStringView>

// Texts carry no identity in the collection file (titles repeat, positions move), so the
// history knows a text by a digest of the bytes the collection stores for it.
namespace TextFingerprint {

// 40 hexadecimal digits.
QByteArray of(QStringView text);

} // namespace TextFingerprint
