/*
 * Checks a recitation keyed one letter per word. The constructor lists the part's words as
 * missing, with the first letter expected for each; press() and stepBack() move one position along
 * both lists, and result() scores a copy as it stands.
 */
#include "recite/first_letter_recitation.h"

#include "recite/text_words.h"
#include "recite/word_comparison.h"

FirstLetterRecitation::FirstLetterRecitation(const TextWords &text, Strictness strictness,
                                             int firstLine, int lastLine, bool strict)
    : m_strictness(strictness)
    , m_strict(strict)
{
    const TextPart part = text.part(firstLine, lastLine);
    m_firstLine = part.firstLine;
    m_lastLine = part.lastLine;
    // Both lists grow together, so m_position indexes either one.
    for (qsizetype i = part.firstWord; i < part.endWord; ++i) {
        const TextWord &word = text.at(i);
        m_words.append(RecitedWord{i, word.line, WordOutcome::Missing, {}, -1});
        m_firstLetters.append(firstLetter(word.core));
    }
}

QString FirstLetterRecitation::firstLetter(QStringView word) const
{
    // Composing makes an accented letter equal whether it comes as one character or as a letter
    // plus a combining mark.
    const QString key = m_strictness == Strictness::Gist
                            ? WordComparison::gistKey(word)
                            : word.toString().normalized(QString::NormalizationForm_C);
    return WordComparison::firstGrapheme(key);
}

std::optional<WordOutcome> FirstLetterRecitation::press(QStringView key)
{
    if (isDone() || !TextWords::isRecitable(key))
        return std::nullopt;
    RecitedWord &word = m_words[m_position];
    word.outcome =
        firstLetter(key) == m_firstLetters.at(m_position) ? WordOutcome::Right : WordOutcome::Wrong;
    word.recited = key.toString();
    // Counts keys, not text words: in a part starting at word 40, the third key gets 2 while its
    // entry's own index is 42.
    word.recitedIndex = m_position;
    ++m_position;
    return word.outcome;
}

bool FirstLetterRecitation::stepBack()
{
    if (m_strict || m_position == 0)
        return false;
    --m_position;
    // Puts the entry back as the constructor made it, so result() counts it as missing again.
    RecitedWord &word = m_words[m_position];
    word.outcome = WordOutcome::Missing;
    word.recited.clear();
    word.recitedIndex = -1;
    return true;
}

RecitationResult FirstLetterRecitation::result() const
{
    RecitationResult result;
    result.strictness = m_strictness;
    result.style = ReciteStyle::FirstLetters;
    result.firstLine = m_firstLine;
    result.lastLine = m_lastLine;
    result.words = m_words;
    result.scoreLines();
    return result;
}
