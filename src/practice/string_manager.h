#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The string operations of the practice engine: the character classes that cut lines into
// words, and the set operations of the transforms. It holds no state, so everything is static.
class StringManager final
{
public:
    StringManager() = delete;

    // The 62 separator characters (codes 1 to 32 and the ASCII punctuation but ' and `).
    static QStringView separators();
    static bool isSeparator(QChar c) { return isSeparator(c.unicode()); }
    static constexpr bool isSeparator(char16_t c)
    {
        return c >= 1 && c < 128 &&
               ((c <= 38) || (c >= 40 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 95) ||
                (c >= 123 && c <= 126));
    }

    // The tokens of one line: a run of word characters with the separators behind it. The
    // separators in front of the first word belong to no token.
    static QStringList splitIntoTokens(QStringView line);
    // What stands in the line before the first occurrence of the token; the whole line when
    // the token does not occur in it.
    static QString leadingSeparators(QStringView firstToken, QStringView line);
    // The token without its separators.
    static QString wordCore(QStringView token);

    static QString removeCharacters(QStringView text, QStringView set);
    static qsizetype countCharacters(QStringView text, QStringView set);
    // Only the ten ASCII digits count.
    static bool containsDigit(QStringView text);
    // The non-empty runs of characters outside the set.
    static QStringList splitAtSet(QStringView text, QStringView set);
    // Left to right, case-sensitive, never rescanning inserted text.
    static QString replaceAll(QStringView source, QStringView find, QStringView replacement);
};
