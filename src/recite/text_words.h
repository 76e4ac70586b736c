#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One word of a text as stored: its word core, where it stands and the form that counts
// when every character counts.
struct TextWord
{
    QString core;
    // The core with the punctuation written against it (an opening quote before, a comma or
    // a full stop after); whitespace ends it.
    QString written;
    // The text's own line, counted from 0; wrapping and fonts never change it.
    int line = 0;
    // Where the core starts in the text, in UTF-16 code units.
    qsizetype position = 0;
};

// A run of whole lines of a text and the words on them.
struct TextPart
{
    int firstLine = 0;
    int lastLine = 0;
    qsizetype firstWord = 0;
    // One past the part's last word.
    qsizetype endWord = 0;
};

// The words of a text in the order they are stored: the word cores that hold a letter or a
// digit. Cores of symbols only (dashes, ornaments, emoji) are not said or typed from memory
// and are left out. A word's place in this list is its index: the same for a text however it
// is wrapped or shown, which is what results and their history are keyed by. The words are
// kept as places in the text, which the list shares: a long text has as many words as it has
// characters to the fifth, and two strings a word would cost several times the text.
class TextWords
{
public:
    TextWords() = default;
    static TextWords fromText(const QString &text);
    static TextWords fromText(QStringView text) { return fromText(text.toString()); }

    qsizetype size() const { return m_words.size(); }
    bool isEmpty() const { return m_words.isEmpty(); }
    TextWord at(qsizetype index) const;
    // The word's core in the text this list holds: valid while the list lives.
    QStringView coreAt(qsizetype index) const
    {
        const Place &place = m_words.at(index);
        return QStringView(m_text).sliced(place.position, place.coreLength);
    }
    QList<TextWord> words() const;
    // Lines of the text, counted as stored (a text without a line break has one).
    int lineCount() const { return m_lineCount; }
    // The index of the first word on or after the line; size() past the last word.
    qsizetype firstWordOfLine(int line) const;
    // The lines from first to last (both included), kept within the text.
    TextPart part(int firstLine, int lastLine) const;

    // True for a core that is recited: one with at least one letter or digit.
    static bool isRecitable(QStringView core);

private:
    struct Place
    {
        qsizetype position = 0; // of the core
        int writtenBefore = 0;  // how far the written form starts before the core
        int coreLength = 0;
        int writtenLength = 0;
        int line = 0;
    };

    QString m_text;
    QList<Place> m_words;
    int m_lineCount = 0;
};
