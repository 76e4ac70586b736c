/*
 * Finds the recitable words of a text and stores only where they stand; the strings are cut from
 * the shared text on demand. fromText() makes one pass, counting lines and measuring the
 * punctuation attached to each core. Because the words end up in ascending line order,
 * firstWordOfLine() can search by halves, and part() uses it to turn a range of lines into a range
 * of words.
 */
#include "recite/text_words.h"

#include "practice/string_manager.h"

#include <algorithm>

namespace {

bool isAttachedPunctuation(QChar c)
{
    return StringManager::isSeparator(c) && !c.isSpace();
}

} // namespace

TextWords TextWords::fromText(const QString &source)
{
    TextWords result;
    result.m_text = source;
    const QStringView text(source);
    int line = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\n') {
            ++line;
            ++i;
            continue;
        }
        if (StringManager::isSeparator(c)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !StringManager::isSeparator(text[i]))
            ++i;
        const QStringView core = text.sliced(start, i - start);
        // A core of symbols gets no index; `i` is already past it, so the scan simply goes on.
        if (!isRecitable(core))
            continue;
        // Punctuation in front belongs to this word only after whitespace or a line start:
        // directly behind another word it is that word's trailing punctuation.
        qsizetype before = start;
        while (before > 0 && isAttachedPunctuation(text[before - 1]))
            --before;
        // In "one,two", with the comma as a separator, the comma counts for "one" and `before`
        // falls back to the start of "two".
        if (before > 0 && !text[before - 1].isSpace())
            before = start;
        qsizetype after = i;
        while (after < n && isAttachedPunctuation(text[after]))
            ++after;
        // For "hi," in quotes after a space, with core at 5, `before` is 4 and `after` is 9:
        // writtenBefore is 1 and writtenLength 5.
        result.m_words.append(
            Place{start, int(start - before), int(core.size()), int(after - before), line});
    }
    // Line breaks plus one, so a text that ends in a line break counts an empty last line.
    result.m_lineCount = line + 1;
    // The list grew by doubling; a long text's list is kept as long as the text is shown.
    result.m_words.squeeze();
    return result;
}

TextWord TextWords::at(qsizetype index) const
{
    const Place &place = m_words.at(index);
    // The strings built from this pointer are copies and may outlive the list, unlike the view
    // from coreAt().
    const QChar *core = m_text.constData() + place.position;
    return TextWord{QString(core, place.coreLength),
                    QString(core - place.writtenBefore, place.writtenLength), place.line,
                    place.position};
}

QList<TextWord> TextWords::words() const
{
    QList<TextWord> words;
    words.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        words.append(at(i));
    return words;
}

qsizetype TextWords::firstWordOfLine(int line) const
{
    const auto it = std::lower_bound(m_words.cbegin(), m_words.cend(), line,
                                     [](const Place &w, int l) { return w.line < l; });
    return it - m_words.cbegin();
}

bool TextWords::isRecitable(QStringView core)
{
    for (qsizetype i = 0; i < core.size(); ++i) {
        char32_t c = core[i].unicode();
        // Letters beyond the 16-bit range are stored as two code units; tested one by one, neither
        // half would count as a letter.
        if (core[i].isHighSurrogate() && i + 1 < core.size() && core[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(core[i], core[i + 1]);
            ++i;
        }
        if (QChar::isLetterOrNumber(c))
            return true;
    }
    return false;
}

TextPart TextWords::part(int firstLine, int lastLine) const
{
    TextPart part;
    // A default-constructed list has a line count of 0; the lower limit keeps the clamp bounds in
    // order.
    const int textLastLine = std::max(0, m_lineCount - 1);
    part.firstLine = std::clamp(firstLine, 0, textLastLine);
    part.lastLine = std::clamp(lastLine, part.firstLine, textLastLine);
    part.firstWord = firstWordOfLine(part.firstLine);
    part.endWord = firstWordOfLine(part.lastLine + 1);
    return part;
}
