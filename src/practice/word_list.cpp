#include "practice/word_list.h"

#include "practice/string_manager.h"

WordList WordList::build(const QStringList &displayLines)
{
    WordList list;
    const qsizetype count = displayLines.size();
    list.m_lineTokenCounts.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = displayLines.at(i);
        QStringList tokens = StringManager::splitIntoTokens(line);
        if (!tokens.isEmpty())
            tokens.first().prepend(StringManager::leadingSeparators(tokens.first(), line));
        list.m_lineTokenCounts.append(int(tokens.size()));
        for (QString &token : tokens) {
            list.m_entries.append(std::move(token));
            list.m_lineBreaks.append(false);
        }
        if (i < count - 1) {
            list.m_entries.append(lineBreakMarker);
            list.m_lineBreaks.append(true);
        }
    }
    return list;
}

void WordList::resizeMask(QList<bool> &mask, qsizetype length)
{
    mask.resize(length, false);
}
