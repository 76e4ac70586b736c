#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// How the bytes of a text file become text. A byte-order mark decides (UTF-8, UTF-16 little
// or big endian); without one, bytes that are valid UTF-8 are UTF-8 and anything else is read
// as Windows-1252, the code page most plain texts without a mark were written in.
class TextDecoding final
{
public:
    TextDecoding() = delete;

    enum class Encoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, Windows1252 };
    enum class Problem {
        None,
        Binary,      // a NUL character: no text file holds one
        Undecodable, // bytes that mean nothing in the encoding tried
    };

    struct Result
    {
        QString text; // empty unless problem is None
        Encoding encoding = Encoding::Utf8;
        Problem problem = Problem::None;
    };

    // The text as it stands in the bytes, mark removed, line ends untouched.
    static Result decode(QByteArrayView bytes);

    // Every kind of line end (CR LF, LF, CR, VT, FF, NEL, the Unicode line and paragraph
    // separators) becomes the collection's CR LF, and the other control characters but the tab
    // are dropped: they mean nothing in a text, and some of them switch the view's styles.
    static QString normalized(QStringView text);
};
