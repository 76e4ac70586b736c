#pragma once

#include "practice/format_marks.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class RandomSource;

// What a token turns into in the exercise modes. One "character" here is one user-perceived
// character (a grapheme cluster), so an emoji or a letter with a combining accent is dashed,
// kept or moved whole. Separators around the word core always stay as they are.
class WordTransforms
{
public:
    WordTransforms() = delete;

    static constexpr QChar coverMark = QChar(FormatMarks::coverMark);
    static constexpr QChar tokenEnd = QChar(FormatMarks::tokenEnd);

    // Without dashes every token shows its first character alone, whatever the mask.
    static QString firstLetter(const QString &token, bool dashes, bool masked, bool dashFirst);
    static QString cover(const QString &token, bool masked);
    // Tokens holding an ASCII digit stay; Scramble inside needs at least four characters.
    static QString scramble(const QString &token, bool wholeWord, bool masked,
                            RandomSource &random);

    // The same, appended to a string; false when the token was appended unchanged.
    static bool appendFirstLetter(QString &out, QStringView token, bool dashes, bool masked,
                                  bool dashFirst);
    static bool appendCover(QString &out, QStringView token, bool masked);
    static bool appendScramble(QString &out, QStringView token, bool wholeWord, bool masked,
                               RandomSource &random);

    // What a scramble of a hidden token moves, found once for a token that occurs many times.
    struct ScrambleShape
    {
        qsizetype coreStart = 0;
        qsizetype coreEnd = 0;
        QList<qsizetype> bounds; // cluster starts in the core, and the core's length
        bool movable = false;    // false: the token stays as it is and draws nothing
    };
    static ScrambleShape scrambleShape(QStringView token, bool wholeWord);
    // The hidden token scrambled by its shape: the same draws and result as scramble().
    static QString scramble(const QString &token, const ScrambleShape &shape, bool wholeWord,
                            RandomSource &random);

    struct BeginningsResult
    {
        QStringList lineWords;
        int dashedCount = 0;
    };
    // Dashes every token of a line from the amount-th on; an amount of 30 counts as 1000.
    // Each entry holds the line's tokens, each followed by the character 0.
    static BeginningsResult beginnings(const QStringList &lineWords, int amount, bool dashFirst);
    // How many tokens of a line Beginnings keeps at the amount.
    static constexpr qsizetype beginningsKept(int amount) { return amount == 30 ? 1000 : amount; }
    // The same for one line's tokens, in place; returns how many were dashed.
    static int beginningsLine(QStringList &tokens, int amount, bool dashFirst);
};
