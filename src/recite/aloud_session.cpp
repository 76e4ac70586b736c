/*
 * Follows a recitation while it is spoken. Samples go to the recogniser, and update() checks its
 * partial words against the text to move the line reached, which isFinished() reads. The order is
 * prepare(), start(), feed() and update() in turns, then finish().
 */
#include "recite/aloud_session.h"

#include "speech/recognizer.h"

// m_recitation is declared before m_lastLine, so it is already built when its words are asked for
// the part.
AloudSession::AloudSession(const QString &text, int firstLine, int lastLine)
    : m_recitation(text, firstLine, lastLine)
    , m_lastLine(m_recitation.textWords().part(firstLine, lastLine).lastLine)
{}

bool AloudSession::prepare(const QString &modelFolder)
{
    return m_recitation.prepare(modelFolder);
}

void AloudSession::start()
{
    m_heard.clear();
    m_currentLine = -1;
    m_recitation.recognizer().recognizer()->start();
}

void AloudSession::feed(std::span<const qint16> samples)
{
    m_recitation.recognizer().recognizer()->feed(samples);
}

void AloudSession::update()
{
    const QList<RecognizedWord> words = m_recitation.recognizer().recognizer()->partialWords();
    m_heard.clear();
    for (const RecognizedWord &word : words)
        m_heard.append(word.text);
    // The voice is at the furthest line that holds a word heard in its place.
    const RecitationResult result = m_recitation.check(words);
    for (const RecitedWord &word : result.words) {
        if (word.recitedIndex >= 0 && word.outcome == WordOutcome::Right)
            m_currentLine = std::max(m_currentLine, word.line);
    }
}

bool AloudSession::isFinished() const
{
    return m_currentLine >= m_lastLine &&
           m_recitation.recognizer().recognizer()->silenceSeconds() >= endSilenceSeconds;
}

double AloudSession::seconds() const
{
    return m_recitation.recognizer().recognizer()->fedSeconds();
}

std::optional<RecitationResult> AloudSession::finish(QString *error)
{
    // The final words are checked afresh; m_heard and m_currentLine stay as update() left them.
    const QList<RecognizedWord> words = m_recitation.recognizer().recognizer()->finish();
    if (words.isEmpty()) {
        *error = AloudRecitation::silenceMessage();
        return std::nullopt;
    }
    error->clear();
    return m_recitation.check(words);
}
