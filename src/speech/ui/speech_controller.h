#pragma once

#include "settings/preferences.h"
#include "speech/line_map.h"
#include "speech/rehearsal_run.h"
#include "speech/speech_options.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class ListenSession;
class PracticeState;
class PracticeView;
class RehearsalSession;
class RehearsalStrip;
class Speaker;

// Listening (V) and line runs (R) in the practice view. It reads the text aloud from the top
// line with the line being read marked, and runs the rehearsal with its strip at the foot of
// the view; the practice panel itself is reached only through the functions it is given, so
// that the view goes back to the exercise when a run ends.
class SpeechController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpeechController)

public:
    // What it needs of the practice panel.
    struct Practice
    {
        std::function<QString()> text;
        std::function<const PracticeState &()> state;
        std::function<QStringList()> displayLines;
        // Puts the exercise's own render back into the view.
        std::function<void()> restore;
    };

    SpeechController(PracticeView *view, Practice practice, const QString &preferencesPath,
                     QObject *parent = nullptr);
    ~SpeechController() override;

    // For tests: a scripted speaker instead of the real voice, which is then never created.
    void setSpeaker(Speaker *speaker);
    Speaker *speaker();
    // The voice, kept in the preferences; a change applies from the next line spoken.
    SpeechOptions speechOptions() const { return m_speechOptions; }
    void setSpeechOptions(const SpeechOptions &options);
    // Where a message for the user goes.
    void setReporter(std::function<void(const QString &)> reporter);

    void toggleListen();
    void startRehearsal();
    void closeRehearsal();
    // The keys a run or a reading takes for itself; false for the others.
    bool takeKey(int key);
    // After every render of the practice view.
    void practiceRendered();

    bool isListening() const;
    bool isRehearsing() const;
    // The strip of a run, made at the first run.
    RehearsalStrip *strip();
    RehearsalSession *rehearsal() { return m_rehearsal.get(); }
    ListenSession *listening() { return m_listen.get(); }

signals:
    // Each line a run marks, for the progress history.
    void lineMarked(const QString &text, int line, bool known);

private:
    void ensureSessions();
    void beginRun();
    void showRehearsal();
    void showListenLine(int line);
    void reportOnce(const QString &message);
    void storeRunOptions();
    int topTextLine() const;
    void restorePractice();
    QStringList textLines() const;

    QPointer<PracticeView> m_view;
    Practice m_practice;
    Preferences m_preferences;
    SpeechOptions m_speechOptions;
    std::function<void(const QString &)> m_reporter;
    std::unique_ptr<Speaker> m_ownSpeaker;
    QPointer<Speaker> m_speaker;
    std::unique_ptr<ListenSession> m_listen;
    std::unique_ptr<RehearsalSession> m_rehearsal;
    RehearsalStrip *m_strip = nullptr;
    QString m_text;
    LineMap m_lineMap;
    // The top line when R was pressed: a change of the options runs again from there.
    int m_runTopLine = 0;
    QSet<QString> m_said;
    bool m_restoring = false;
};
