#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The words of a text as the collection stores it, numbered from 0: every run of word
// characters, line by line. This numbering names a word in the history; unlike a position in
// the word list it does not move when the window's width or the font changes the wrapping.
class StoredWords final
{
public:
    StoredWords() = default;
    explicit StoredWords(QStringView text);

    qsizetype count() const { return m_words.size(); }
    const QStringList &words() const { return m_words; }
    // The line of the text (counted as the practice view counts paragraphs) the word is on.
    int lineOf(qsizetype index) const { return m_lines.at(index); }
    // The indices of the words on one line of the text; empty for a line out of range.
    QList<int> wordsOnLine(int line) const;

    // The stored word each entry of a word list built from the display lines stands for; -1 for
    // a line-break marker and for a token that matches no word. A word the wrapping cut in two
    // gives both pieces its index.
    QList<int> indicesOfWordList(const QStringList &displayLines) const;

private:
    QStringList m_words;
    QList<int> m_lines;
};
