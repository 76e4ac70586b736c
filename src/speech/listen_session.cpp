/*
 * Chains single-line readings: speakFrom() hands one line to the speaker, and the speaker's
 * finished signal moves on to the next. m_line doubles as the state: at -1 the session is idle and
 * late signals from the speaker are ignored.
 */
#include "speech/listen_session.h"

#include "speech/speaker.h"

#include <QCoreApplication>

ListenSession::ListenSession(Speaker *speaker, QObject *parent)
    : QObject(parent)
    , m_speaker(speaker)
{
    connect(speaker, &Speaker::finished, this, &ListenSession::onFinished);
    connect(speaker, &Speaker::failed, this, &ListenSession::onFailed);
}

ListenSession::~ListenSession()
{
    if (isActive() && m_speaker)
        m_speaker->stop();
}

bool ListenSession::start(const QStringList &lines, int fromLine)
{
    // A reading still running is ended first, with its ended() signal.
    stop();
    m_problem = m_speaker ? m_speaker->problem() : QString();
    if (!m_problem.isEmpty())
        return false;
    m_lines = lines;
    m_script = ScriptText::analyse(lines);
    int first = qMax(0, fromLine);
    while (first < m_script.lineCount() && !m_script.isSpeech(first))
        ++first;
    if (first >= m_script.lineCount()) {
        m_problem = QCoreApplication::translate("Speech", "There is nothing to read aloud.");
        return false;
    }
    speakFrom(first);
    return true;
}

void ListenSession::stop()
{
    if (!isActive())
        return;
    if (m_speaker)
        m_speaker->stop();
    finish();
}

void ListenSession::speakFrom(int line)
{
    // A speech line can still have no spoken text. If no later line has any either, start()
    // returns true after ended() has already been emitted.
    while (line < m_script.lineCount() &&
           (!m_script.isSpeech(line) || m_script.spokenText(line, m_lines.at(line)).isEmpty()))
        ++line;
    if (line >= m_script.lineCount()) {
        finish();
        return;
    }
    m_line = line;
    emit lineStarted(line);
    m_speaker->speak(m_script.spokenText(line, m_lines.at(line)));
}

void ListenSession::onFinished()
{
    if (isActive())
        speakFrom(m_line + 1);
}

void ListenSession::onFailed(const QString &message)
{
    if (!isActive())
        return;
    // Comes first, so ended() is emitted before failed(), and the session is already idle for
    // both.
    finish();
    emit failed(message);
}

void ListenSession::finish()
{
    m_line = -1;
    emit ended();
}
