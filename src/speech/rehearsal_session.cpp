/*
 * Keeps a rehearsal run and its voice in step. Starting a run, or a key that moves it to another
 * step or finishes it, silences the old cue; in a gap that is to be read aloud, the cue's lines
 * are then queued. Each finished() from the speaker takes the next line off the queue until it is
 * empty. m_speaking marks speech this session asked for, so the speaker's signals are ignored at
 * other times. The first failure sets m_speechBroken, and later cues are skipped while the run
 * goes on.
 */
#include "speech/rehearsal_session.h"

#include "speech/speaker.h"

RehearsalSession::RehearsalSession(Speaker *speaker, QObject *parent)
    : QObject(parent)
    , m_speaker(speaker)
{
    connect(speaker, &Speaker::finished, this, [this] {
        if (m_speaking)
            speakNextCueLine();
    });
    connect(speaker, &Speaker::failed, this, [this](const QString &message) {
        if (m_speaking)
            onSpeechFailed(message);
    });
}

RehearsalSession::~RehearsalSession()
{
    if (m_speaking && m_speaker)
        m_speaker->stop();
}

void RehearsalSession::setText(const QStringList &lines)
{
    m_lines = lines;
    m_script = std::make_shared<ScriptText>(ScriptText::analyse(lines));
}

bool RehearsalSession::start(const RehearsalOptions &options)
{
    RehearsalRun run(m_script, options);
    if (run.isEmpty())
        return false;
    begin(std::move(run));
    return true;
}

bool RehearsalSession::startOverMissed()
{
    RehearsalRun run = m_run.overMissed();
    if (run.isEmpty())
        return false;
    begin(std::move(run));
    return true;
}

void RehearsalSession::begin(RehearsalRun run)
{
    m_run = std::move(run);
    speakCue();
    emit changed();
}

bool RehearsalSession::press(RehearsalRun::Key key)
{
    // Both are taken before the key goes in, because press() can move the run on, while the marks
    // belong to the gap it leaves.
    const int stepBefore = m_run.stepIndex();
    const QList<int> gap = m_run.gap();
    if (!m_run.press(key))
        return false;
    if (key == RehearsalRun::Key::Known || key == RehearsalRun::Key::Missed) {
        for (int line : gap)
            emit lineMarked(line, key == RehearsalRun::Key::Known);
    }
    if (m_run.phase() == RehearsalRun::Phase::Finished || m_run.stepIndex() != stepBefore)
        speakCue();
    emit changed();
    return true;
}

void RehearsalSession::close()
{
    m_cueQueue.clear();
    if (m_speaking && m_speaker)
        m_speaker->stop();
    m_speaking = false;
    m_run = RehearsalRun();
    emit changed();
}

void RehearsalSession::speakCue()
{
    m_cueQueue.clear();
    if (m_speaking && m_speaker)
        m_speaker->stop();
    m_speaking = false;
    if (m_run.phase() != RehearsalRun::Phase::Gap || !m_run.options().readCueAloud ||
        m_speechBroken || !m_speaker)
        return;
    if (const QString problem = m_speaker->problem(); !problem.isEmpty()) {
        onSpeechFailed(problem);
        return;
    }
    m_cueQueue = m_run.cueLines();
    speakNextCueLine();
}

void RehearsalSession::speakNextCueLine()
{
    while (!m_cueQueue.isEmpty()) {
        const int line = m_cueQueue.takeFirst();
        const QString text = m_script->spokenText(line, m_lines.at(line));
        // A line with no words to say, such as a stage direction, is passed over here; no
        // finished() would come to continue the queue.
        if (!text.isEmpty()) {
            // Set before speak(), so that a signal sent from within that call is still acted on.
            m_speaking = true;
            m_speaker->speak(text);
            return;
        }
    }
    m_speaking = false;
}

void RehearsalSession::onSpeechFailed(const QString &message)
{
    m_speaking = false;
    m_cueQueue.clear();
    if (m_speechBroken)
        return;
    m_speechBroken = true;
    emit speechFailed(message);
}
