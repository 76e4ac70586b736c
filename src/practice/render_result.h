#pragma once

#include "practice/mode.h"
#include "practice/shown_lines.h"
#include "practice/word_list.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Everything one render produces: the model the view paints, the reveal looks up and the
// font-size change and the HTML export read.
struct RenderResult
{
    WordList wordList;
    QList<bool> mask;
    ShownLines shownLines;
    // The mode this render was made for; the text lists below follow its flags.
    Mode mode = Mode::ShowAll;

    int dashedCount = 0;
    int amount = 1;
    int amountMinimum = 1;
    int amountMaximum = 10;
    // The render had to move the amount into its range; the track bar must follow (without
    // rendering again: the result already is the one for the clamped amount).
    bool amountChanged = false;
    // The first-letter flag as it was for this render; the look-up keeps punctuation then.
    bool firstLetterFlag = false;

    // "57/12 ": entries of the word list, slash, masked count, blank.
    QString wordCounterCaption;
    // "57/0 ": what the counter shows while the plain text is revealed.
    QString quickRevealCaption;

    // The per-line lists as text, one entry per display line, made from the shown lines and the
    // word list when first asked for: painting needs none of them. Widths are decimal numbers
    // each followed by a comma; the token lists have each token followed by the character 0.
    // Outside the scramble modes the scrambled words draw from a fixed seed of their own (no
    // one sees them). Not for use from several threads at once.
    const QStringList &lineWordWidths() const;
    const QStringList &lineWords() const;
    const QStringList &firstLetterLineWords() const;
    const QStringList &scrambledLineWords() const;
    const QStringList &beginningsLineWords() const;
    // The chosen form of each display line without the characters 0, cover marks kept.
    const QStringList &linesToShow() const;

private:
    // The token as `line words` hold it: covered in Cover text, plain otherwise.
    const QString &lineWordsToken(const ShownLine &line, qsizetype j) const;

    mutable std::optional<QStringList> m_lineWordWidths;
    mutable std::optional<QStringList> m_lineWords;
    mutable std::optional<QStringList> m_firstLetterLineWords;
    mutable std::optional<QStringList> m_scrambledLineWords;
    mutable std::optional<QStringList> m_beginningsLineWords;
    mutable std::optional<QStringList> m_linesToShow;
};
