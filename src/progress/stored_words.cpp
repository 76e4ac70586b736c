/*
 * Numbers the words of a text paragraph by paragraph and finds those numbers again for tokens
 * taken from wrapped display lines. The constructor fills two parallel lists, the words and their
 * lines; the lines never decrease, which the binary searches rely on. Matching only moves forward,
 * so repeated words are told apart by their order.
 */
#include "progress/stored_words.h"

#include "practice/display_layout.h"
#include "practice/string_manager.h"

#include <algorithm>

namespace {

// Calls visit(QStringView) with each run of word characters of the text.
template<typename Visit> void forEachWord(QStringView text, Visit visit)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && StringManager::isSeparator(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !StringManager::isSeparator(text[i]))
            ++i;
        if (i > start)
            visit(text.sliced(start, i - start));
    }
}

// How far ahead a token that does not continue the text is looked for before it is given up.
constexpr qsizetype resyncWindow = 64;

} // namespace

StoredWords::StoredWords(QStringView text)
{
    int line = 0;
    DisplayLayout::forEachParagraph(text, [&](QStringView paragraph) {
        forEachWord(paragraph, [&](QStringView word) {
            m_words.append(word.toString());
            m_lines.append(line);
        });
        // Counted for a paragraph without words too, so that line numbers match the paragraphs.
        ++line;
    });
}

QList<int> StoredWords::wordsOnLine(int line) const
{
    const auto first = std::lower_bound(m_lines.begin(), m_lines.end(), line);
    const auto last = std::upper_bound(first, m_lines.end(), line);
    QList<int> indices;
    for (auto it = first; it != last; ++it)
        indices.append(int(it - m_lines.begin()));
    return indices;
}

QList<int> StoredWords::indicesOfWordList(const QStringList &displayLines) const
{
    QList<int> indices;
    qsizetype next = 0; // the stored word the next token should begin
    QStringView rest;   // what is left of a word the wrapping cut
    qsizetype restOf = -1;
    for (qsizetype line = 0; line < displayLines.size(); ++line) {
        if (line > 0)
            indices.append(-1);
        forEachWord(displayLines.at(line), [&](QStringView token) {
            if (restOf >= 0 && rest.startsWith(token)) {
                indices.append(int(restOf));
                rest = rest.sliced(token.size());
                if (rest.isEmpty())
                    restOf = -1;
                return;
            }
            restOf = -1;
            const qsizetype end = std::min(count(), next + resyncWindow);
            for (qsizetype j = next; j < end; ++j) {
                // A reference, not a copy: rest goes on pointing into this string after the loop.
                const QString &word = m_words.at(j);
                // A prefix is enough, as wrapping may cut a word: "wonder" matches "wonderful" and
                // leaves "ful" in rest, so a following "ful" gets the same index.
                if (word.startsWith(token)) {
                    indices.append(int(j));
                    next = j + 1;
                    if (word.size() > token.size()) {
                        restOf = j;
                        rest = QStringView(word).sliced(token.size());
                    }
                    return;
                }
            }
            // next stays put, so an unknown token does not use up stored words.
            indices.append(-1);
        });
    }
    return indices;
}
