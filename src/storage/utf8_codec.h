#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The collection file's own UTF-8. It differs from Qt's on purpose: surrogates are written one
// by one and any byte sequence reads, as the collection files have always been written and read.
namespace Utf8Codec {

// Written per UTF-16 code unit: a surrogate becomes a three-byte sequence of its own, so
// lone surrogates survive a round trip through the collection file.
QByteArray encode(QStringView text);
// Reads sequences whose length the first byte alone decides and never fails; a sequence
// cut short by the end of the input gives one U+FFFD.
QString decode(QByteArrayView bytes);
// True when encode(decode(bytes)) gives the bytes back, found without decoding: what this
// codec writes, and nothing else.
bool isCanonical(QByteArrayView bytes);

} // namespace Utf8Codec
