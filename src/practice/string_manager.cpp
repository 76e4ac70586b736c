/*
 * Cuts lines into tokens and filters, counts or splits text by a set of characters. Membership
 * goes through inSet, which recognises the view that separators() returns and then tests code
 * ranges instead of scanning. The strings and lists returned are copies, so they outlive the views
 * passed in.
 */
#include "practice/string_manager.h"

#include <array>

namespace {

// Filled at compile time from isSeparator, so table and test agree. The size must match the number
// of codes accepted there: more would write past the array and fail to compile, fewer would leave
// zero characters in the set.
constexpr std::array<char16_t, 62> separatorTable = [] {
    std::array<char16_t, 62> table{};
    std::size_t n = 0;
    for (char16_t c = 1; c < 128; ++c) {
        if (StringManager::isSeparator(c))
            table[n++] = c;
    }
    return table;
}();

// The shortcut goes by address, so a copy with the same 62 characters still gets the right answer,
// by scanning.
bool inSet(QChar c, QStringView set)
{
    // The separator set is the common case; a table test beats scanning 62 characters.
    if (set.size() == qsizetype(separatorTable.size()) && set.utf16() == separatorTable.data())
        return StringManager::isSeparator(c);
    return set.contains(c);
}

} // namespace

QStringView StringManager::separators()
{
    return QStringView(separatorTable.data(), qsizetype(separatorTable.size()));
}

// ", Hi, you" gives "Hi, " and "you". A line of separators alone gives an empty list, as start is
// then already the end.
QStringList StringManager::splitIntoTokens(QStringView line)
{
    QStringList tokens;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isSeparator(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isSeparator(line[i]))
            ++i;
        while (i < n && isSeparator(line[i]))
            ++i;
        if (i > start)
            tokens.append(line.sliced(start, i - start).toString());
    }
    return tokens;
}

QString StringManager::leadingSeparators(QStringView firstToken, QStringView line)
{
    const qsizetype at = line.indexOf(firstToken);
    if (at < 0)
        return line.toString();
    return line.first(at).toString();
}

QString StringManager::wordCore(QStringView token)
{
    return removeCharacters(token, separators());
}

QString StringManager::removeCharacters(QStringView text, QStringView set)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!inSet(c, set))
            out.append(c);
    }
    return out;
}

qsizetype StringManager::countCharacters(QStringView text, QStringView set)
{
    qsizetype count = 0;
    for (QChar c : text) {
        if (inSet(c, set))
            ++count;
    }
    return count;
}

bool StringManager::containsDigit(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            return true;
    }
    return false;
}

QStringList StringManager::splitAtSet(QStringView text, QStringView set)
{
    QStringList runs;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Running to n inclusive closes a run that reaches the end. With the set "-", "a--b" gives "a"
    // and "b"; at the second dash i equals start, so no empty run is added.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || inSet(text[i], set)) {
            if (i > start)
                runs.append(text.sliced(start, i - start).toString());
            start = i + 1;
        }
    }
    return runs;
}

QString StringManager::replaceAll(QStringView source, QStringView find, QStringView replacement)
{
    // An empty find would match without moving from forward, and the loop below would not end.
    if (source.isEmpty() || find.isEmpty())
        return source.toString();
    QString out;
    out.reserve(source.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = source.indexOf(find, from);
        if (at < 0)
            break;
        out.append(source.sliced(from, at - from));
        out.append(replacement);
        from = at + find.size();
    }
    out.append(source.sliced(from));
    return out;
}
