#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class RandomSource;
class TextMeasure;
class WordList;

// One token as the view paints it: its shown form (cover marks, character 3, around a
// covered core) at the x offset that the reveal look-up also uses.
struct ShownToken
{
    QString text;
    int x = 0;     // from the start of the line, margin not included
    int width = 0; // the entry of `line word widths`
};

// One display line as shown: its tokens, and where its first token sits in the word list.
struct ShownLine
{
    QList<ShownToken> tokens;
    qsizetype firstEntry = 0;
    int width = 0; // sum of the token widths
};

// What a render shows of each token: the mode's flags and the amount as the render saw them.
struct ShownForms
{
    bool firstLetter = false;
    bool blanks = false;
    bool dashFirst = false;
    bool cover = false;
    bool scramble = false;
    bool wholeWord = false;
    bool beginnings = false;
    qsizetype keptTokens = 0; // Beginnings dashes every token of a line from this one on
};

// The shown lines of one render, made when asked for, a block of lines at a time, with the last
// few blocks kept: the view paints a screenful, and a long text's tokens would otherwise cost
// far more time and memory than the text. What they show depends on the whole text only
// through the mask and Scramble's random draws, so the render's pass over the whole text
// measures the tokens, counts the dashed ones and draws every hidden token's numbers in order,
// keeping copies of the random source now and then from which any block's draws are found
// again. Copies share one cache; reading is safe from any thread.
class ShownLines
{
public:
    ShownLines() = default;

    // Plain display lines, one token each at offset 0 and of width 0.
    static ShownLines plain(const QStringList &lines);
    // Lines made already, kept as they are.
    static ShownLines made(const QList<ShownLine> &lines);
    // The pass over the whole text: `random` ends where making every line in order would leave
    // it; `dashedCount` gets the number of tokens Beginnings dashes.
    static ShownLines render(const WordList &words, const QList<bool> &mask,
                             const ShownForms &forms, const TextMeasure &measure,
                             RandomSource &random, int &dashedCount);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    ShownLine at(qsizetype line) const;

    class const_iterator
    {
    public:
        const_iterator(const ShownLines *lines, qsizetype at)
            : m_lines(lines)
            , m_at(at)
        {}
        ShownLine operator*() const { return m_lines->at(m_at); }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        const ShownLines *m_lines;
        qsizetype m_at;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Lines made together, and how many such blocks are kept.
    static constexpr qsizetype blockLines = 64;
    static constexpr int keptBlocks = 8;
    // A copy of the random source is kept after at least this many draws.
    static constexpr qint64 drawsBetweenCopies = 1 << 16;

private:
    struct Source;
    std::shared_ptr<Source> m_source;
};
