#pragma once

#include "recite/recitation_result.h"
#include "speech/line_map.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class AloudSession;
class AloudStrip;
class PracticeView;
class QProgressDialog;
class QThread;
class SoundSource;

// What reciting aloud needs of the window, given by the window.
struct AloudHost
{
    // The text on screen, as stored, and the view's display lines of it.
    std::function<QString()> text;
    std::function<QStringList()> displayLines;
    // The speech model folder the user chose.
    std::function<QString()> modelFolder;
    // Tells the user something in the program's message dialog.
    std::function<void(const QString &)> report;
    // Shows a checked recitation in the result view and records it, as a typed one is.
    std::function<void(const QString &text, const RecitationResult &result)> showResult;
};

// Reciting aloud: U listens on the microphone, the words heard appear along the foot of the
// practice view as they come and the line the voice is at is marked; U, Escape or a pause after
// the last line ends it and the result goes where a typed recitation's goes. A recording can be
// checked the same way, off the window's thread, with its progress shown and a way to cancel.
class AloudController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AloudController)

public:
    AloudController(PracticeView *view, AloudHost host, QObject *parent = nullptr);
    ~AloudController() override;

    // For tests: a sound source instead of the microphone, which is then never opened.
    void setSoundSource(SoundSource *source);

    bool isListening() const;
    AloudStrip *strip() const { return m_strip; }
    // The keys that end a recitation while listening; false for the others.
    bool takeKey(int key);

public slots:
    void toggle();
    void start();
    // Ends the recitation and checks what was heard.
    void finish();
    // Asks for a recording and checks it.
    void reciteFromRecording();
    void checkRecording(const QString &path);

signals:
    // A recording's check ended (shown, reported or cancelled).
    void recordingDone();

private:
    void feed(const QList<qint16> &samples);
    void refresh();
    void sourceFailed(const QString &message);
    void endListening();
    void showLine(int line);
    void deliver(const QString &text, const RecitationResult &result);

    QPointer<PracticeView> m_view;
    AloudHost m_host;
    AloudStrip *m_strip = nullptr;
    SoundSource *m_source = nullptr;
    std::unique_ptr<AloudSession> m_session;
    QString m_text;
    LineMap m_lineMap;
    QTimer m_refresh;
    int m_shownLine = -2;

    QThread *m_worker = nullptr;
    QPointer<QProgressDialog> m_progress;
    std::atomic_bool m_cancel = false;
};
