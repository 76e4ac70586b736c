#pragma once

#include "speech/script_text.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class Speaker;

// Reads a text aloud through a speaker, one line after another from a line on, and tells which
// line is being read. Blank lines, and in a script the names and stage directions, are not
// read.
class ListenSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListenSession)

public:
    explicit ListenSession(Speaker *speaker, QObject *parent = nullptr);
    ~ListenSession() override;

    // False when there is nothing to read from that line on, or the speaker cannot speak
    // (problem() says why).
    bool start(const QStringList &lines, int fromLine);
    void stop();
    bool isActive() const { return m_line >= 0; }
    // The line being read; -1 when none.
    int currentLine() const { return m_line; }
    QString problem() const { return m_problem; }

signals:
    void lineStarted(int line);
    // Read to the end, stopped, or broken off (after failed()).
    void ended();
    void failed(const QString &message);

private:
    void speakFrom(int line);
    void onFinished();
    void onFailed(const QString &message);
    void finish();

    QPointer<Speaker> m_speaker;
    QStringList m_lines;
    ScriptText m_script;
    int m_line = -1;
    QString m_problem;
};
