#include "practice/word_list.h"

#include "practice/string_manager.h"

#include <QHash>
#include <QStringView>

namespace {

// Tokens of one line in the word list's form: the first one carries the separators that begin
// the line. Each token starts at a word character that follows a separator or the line start.
template<typename Visit> void forEachToken(QStringView line, Visit visit)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && StringManager::isSeparator(line[i]))
        ++i;
    qsizetype start = 0; // the leading separators belong to the first token
    while (i < n) {
        while (i < n && !StringManager::isSeparator(line[i]))
            ++i;
        while (i < n && StringManager::isSeparator(line[i]))
            ++i;
        visit(start, i);
        start = i;
    }
}

} // namespace

WordList WordList::build(const QStringList &displayLines)
{
    WordList list;
    const qsizetype count = displayLines.size();

    // Counting first lets the lists be allocated once, which matters for long texts.
    qsizetype entries = count > 0 ? count - 1 : 0;
    for (const QString &line : displayLines)
        forEachToken(line, [&](qsizetype, qsizetype) { ++entries; });
    list.m_entries.reserve(entries);
    list.m_lineBreaks.reserve(entries);
    list.m_tokenIds.reserve(entries);
    list.m_lineTokenCounts.reserve(count);

    // The keys look into the display lines, which outlive the build.
    QHash<QStringView, int> ids;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = displayLines.at(i);
        int tokens = 0;
        forEachToken(line, [&](qsizetype from, qsizetype to) {
            const QStringView token = QStringView(line).sliced(from, to - from);
            auto found = ids.constFind(token);
            if (found == ids.constEnd()) {
                found = ids.insert(token, int(list.m_distinctTokens.size()));
                list.m_distinctTokens.append(from == 0 && to == line.size() ? line
                                                                            : token.toString());
            }
            list.m_entries.append(list.m_distinctTokens.at(found.value()));
            list.m_lineBreaks.append(false);
            list.m_tokenIds.append(found.value());
            ++tokens;
        });
        list.m_lineTokenCounts.append(tokens);
        if (i < count - 1) {
            list.m_entries.append(lineBreakMarker);
            list.m_lineBreaks.append(true);
            list.m_tokenIds.append(-1);
        }
    }
    return list;
}

void WordList::resizeMask(QList<bool> &mask, qsizetype length)
{
    mask.resize(length, false);
}
