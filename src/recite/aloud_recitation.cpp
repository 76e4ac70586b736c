#include "recite/aloud_recitation.h"

#include "recite/recitation_checker.h"
#include "speech/spoken_words.h"

AloudRecitation::AloudRecitation(const QString &text, int firstLine, int lastLine)
    : m_text(TextWords::fromText(text))
    , m_part(m_text.part(firstLine, lastLine))
{}

QList<QStringList> AloudRecitation::spokenLines() const
{
    QList<QStringList> lines;
    int line = -1;
    for (qsizetype i = m_part.firstWord; i < m_part.endWord; ++i) {
        const TextWord &word = m_text.at(i);
        if (word.line != line || lines.isEmpty()) {
            lines.append(QStringList());
            line = word.line;
        }
        lines.back().append(SpokenWords::spokenForm(word.core));
    }
    return lines;
}

bool AloudRecitation::prepare(const QString &modelFolder)
{
    return m_recognizer.prepare(spokenLines(), modelFolder);
}

QList<qsizetype> AloudRecitation::uncheckedWords() const
{
    const QStringList unchecked = m_recognizer.uncheckedWords();
    QList<qsizetype> indices;
    for (qsizetype i = m_part.firstWord; i < m_part.endWord; ++i) {
        if (unchecked.contains(SpokenWords::spokenForm(m_text.at(i).core)))
            indices.append(i);
    }
    return indices;
}

RecitationResult AloudRecitation::check(const QList<RecognizedWord> &heard) const
{
    QStringList said;
    for (const RecognizedWord &word : heard)
        said.append(word.text);
    CheckOptions options;
    options.firstLine = m_part.firstLine;
    options.lastLine = m_part.lastLine;
    options.uncheckedWords = uncheckedWords();
    RecitationResult result =
        RecitationChecker::check(m_text, TextWords::fromText(said.join(u' ')), options);
    result.style = ReciteStyle::Aloud;
    return result;
}
