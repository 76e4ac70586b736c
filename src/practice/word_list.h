#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The tokens of all display lines in order, with one line-break marker between two lines.
// Which entries are line breaks is kept beside the entries, so that a display line reading
// exactly "#return#" stays a token and the marker count always equals the line-break count.
// Equal tokens share one string and one number, so that a render can work out each distinct
// token's forms and widths once, however often it occurs.
class WordList
{
public:
    static inline const QString lineBreakMarker = QStringLiteral("#return#");

    // A long list of lines is numbered in runs on the program's thread pool; call it from
    // outside that pool.
    static WordList build(const QStringList &displayLines);

    qsizetype size() const { return m_tokenIds.size(); }
    bool isEmpty() const { return m_tokenIds.isEmpty(); }
    // All entries as strings, made when first asked for (the render reads them one by one).
    const QStringList &entries() const;
    const QString &at(qsizetype k) const
    {
        const int id = m_tokenIds.at(k);
        return id < 0 ? lineBreakMarker : m_distinctTokens.at(id);
    }
    bool isLineBreak(qsizetype k) const { return m_tokenIds.at(k) < 0; }
    qsizetype lineCount() const { return m_lineTokenCounts.size(); }
    // How many tokens each display line gave.
    const QList<int> &lineTokenCounts() const { return m_lineTokenCounts; }

    // The entry's place among the distinct tokens; -1 for a line-break marker.
    int tokenId(qsizetype k) const { return m_tokenIds.at(k); }
    const QStringList &distinctTokens() const { return m_distinctTokens; }

    // How many entries a display line's tokens make, without building the list.
    static int tokenCount(QStringView line);

    // Keeps the values below the new length and adds unmasked positions.
    static void resizeMask(QList<bool> &mask, qsizetype length);

    // Below this many display lines a word list is built on the calling thread.
    static constexpr qsizetype minimumParallelLines = 2048;
    static constexpr int maximumPieces = 8;

private:
    // The entries of lines first to last - 1, numbered from 0, with the markers that follow
    // them in the whole list.
    static WordList buildRange(const QStringList &displayLines, qsizetype first, qsizetype last);

    QList<int> m_tokenIds;
    QStringList m_distinctTokens;
    QList<int> m_lineTokenCounts;
    mutable std::optional<QStringList> m_entries;
};
