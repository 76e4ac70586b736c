#include "progress/word_numbers.h"

#include "practice/string_manager.h"
#include "recite/text_words.h"

#include <QStringView>

#include <algorithm>

namespace {

// Calls visit(QStringView) with each run of word characters of the line: one per token.
template<typename Visit> void forEachCore(QStringView line, Visit visit)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && StringManager::isSeparator(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !StringManager::isSeparator(line[i]))
            ++i;
        if (i > start)
            visit(line.sliced(start, i - start));
    }
}

// How far ahead a token that does not continue the text is looked for before it is given up.
constexpr qsizetype resyncWindow = 64;

} // namespace

namespace WordNumbers {

QList<int> ofWordList(const TextWords &words, const QStringList &displayLines)
{
    QList<int> indices;
    qsizetype next = 0; // the stored word the next token should begin
    QStringView rest;   // what is left of a word the wrapping cut
    qsizetype restOf = -1;
    for (qsizetype line = 0; line < displayLines.size(); ++line) {
        if (line > 0)
            indices.append(-1);
        forEachCore(displayLines.at(line), [&](QStringView core) {
            if (restOf >= 0 && rest.startsWith(core)) {
                indices.append(int(restOf));
                rest = rest.sliced(core.size());
                if (rest.isEmpty())
                    restOf = -1;
                return;
            }
            restOf = -1;
            if (!TextWords::isRecitable(core)) {
                indices.append(-1);
                return;
            }
            const qsizetype end = std::min(words.size(), next + resyncWindow);
            for (qsizetype j = next; j < end; ++j) {
                const QStringView word = words.coreAt(j);
                if (word.startsWith(core)) {
                    indices.append(int(j));
                    next = j + 1;
                    if (word.size() > core.size()) {
                        restOf = j;
                        rest = word.sliced(core.size());
                    }
                    return;
                }
            }
            indices.append(-1);
        });
    }
    return indices;
}

QList<int> onLine(const TextWords &words, int line)
{
    QList<int> indices;
    if (line < 0)
        return indices;
    const qsizetype last = words.firstWordOfLine(line + 1);
    for (qsizetype i = words.firstWordOfLine(line); i < last; ++i)
        indices.append(int(i));
    return indices;
}

} // namespace WordNumbers
