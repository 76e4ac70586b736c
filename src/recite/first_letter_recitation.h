#pragma once

#include "recite/recitation_result.h"
#include "recite/recite_terms.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class TextWords;

// Reciting by first letters: one key per word, in the text's order, each checked the moment
// it is pressed. It keeps its place, so a key costs the same however long the text is.
class FirstLetterRecitation
{
public:
    // With `strict`, a word once keyed stays as it was keyed.
    FirstLetterRecitation(const TextWords &text, Strictness strictness, int firstLine, int lastLine,
                          bool strict);

    // Checks the key against the next word and moves on; gives that word's outcome, or
    // nothing for a key that is no letter or digit or when every word is done.
    std::optional<WordOutcome> press(QStringView key);
    // Takes back the last word keyed; false when strict or at the start.
    bool stepBack();

    // How many words are keyed; the next word's index in the part.
    qsizetype position() const { return m_position; }
    qsizetype size() const { return m_words.size(); }
    bool isDone() const { return m_position == m_words.size(); }
    bool isStrict() const { return m_strict; }
    const RecitedWord &word(qsizetype i) const { return m_words.at(i); }

    // The words not yet keyed count as missing.
    RecitationResult result() const;

private:
    QString firstLetter(QStringView word) const;

    Strictness m_strictness;
    bool m_strict;
    int m_firstLine;
    int m_lastLine;
    QList<RecitedWord> m_words;
    QStringList m_firstLetters;
    qsizetype m_position = 0;
};
