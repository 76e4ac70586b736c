#pragma once

#include "speech/rehearsal_run.h"
#include "speech/script_text.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class Speaker;

// A line run with its voice: it reads the cue aloud before each gap when asked, and when the
// speaker cannot speak or breaks off, the run goes on silently and says so once.
class RehearsalSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RehearsalSession)

public:
    explicit RehearsalSession(Speaker *speaker, QObject *parent = nullptr);
    ~RehearsalSession() override;

    // Reads the text as a script (or not); its roles are offered before a run starts.
    void setText(const QStringList &lines);
    const ScriptText &script() const { return *m_script; }
    const QStringList &lines() const { return m_lines; }

    // False when there is nothing to rehearse.
    bool start(const RehearsalOptions &options);
    // A new run over the last one's missed lines; false when none were missed.
    bool startOverMissed();
    const RehearsalRun &run() const { return m_run; }
    bool isRunning() const
    {
        return !m_run.isEmpty() && m_run.phase() != RehearsalRun::Phase::Finished;
    }

    // Passes a key on to the run; false when it does nothing now.
    bool press(RehearsalRun::Key key);
    // Stops the voice and forgets the run.
    void close();

signals:
    // After every step of the run, its start and its end.
    void changed();
    void lineMarked(int line, bool known);
    // Once per session: the voice is gone, the run goes on without it.
    void speechFailed(const QString &message);

private:
    void begin(RehearsalRun run);
    void speakCue();
    void speakNextCueLine();
    void onSpeechFailed(const QString &message);

    QPointer<Speaker> m_speaker;
    QStringList m_lines;
    std::shared_ptr<ScriptText> m_script = std::make_shared<ScriptText>();
    RehearsalRun m_run;
    QList<int> m_cueQueue;
    bool m_speaking = false;
    bool m_speechBroken = false;
};
