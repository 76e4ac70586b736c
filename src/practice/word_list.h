#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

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

    // How a display line begins: a paragraph, or a paragraph's next line after a break that
    // leaves every token as the whole paragraph's, or after one that does not.
    enum LineStart : char { ParagraphStart, BreakBetweenTokens, BreakInTokens };
    // How the second of two display lines of one paragraph begins: between tokens when the
    // first holds a word and ends in a separator and the second begins with a word character.
    // Where every break of a paragraph in two layouts is such, both give it the same tokens.
    static LineStart breakBetween(QStringView before, QStringView after);
    // The list build() would give for other display lines of the text whose lines
    // (`laidOutStarts`, one a line) the list `laidOut` was built from: the tokens of each
    // paragraph that both layouts break between tokens only are taken as they are, the others
    // are looked up. None when the two do not hold the same paragraphs.
    static std::optional<WordList>
    rewrapped(const WordList &laidOut, const QByteArray &laidOutStarts, const QStringList &lines,
              const QList<int> &lineTokenCounts, const QByteArray &lineStarts);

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
    // With fewer distinct tokens than this in its runs together, a list is joined on the
    // calling thread.
    static constexpr qsizetype minimumParallelTokens = 32 * 1024;

private:
    // The list of the parts' lines one after the other, as build() would give it, from the
    // parts and the hashes of their distinct tokens; the parts give up their tokens.
    static WordList join(std::vector<WordList> &parts,
                         const std::vector<std::vector<quint32>> &hashes);
    // The entries of lines first to last - 1, numbered from 0, with a marker between two lines;
    // `hashes`, when given, gets the hash of each distinct token.
    static WordList buildRange(const QStringList &displayLines, qsizetype first, qsizetype last,
                               std::vector<quint32> *hashes = nullptr);

    QList<int> m_tokenIds;
    QStringList m_distinctTokens;
    QList<int> m_lineTokenCounts;
    mutable std::optional<QStringList> m_entries;
};
