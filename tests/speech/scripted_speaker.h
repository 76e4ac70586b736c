#pragma once

#include "speech/speaker.h"

#include <QStringList>
#include <QTimer>

// A speaker for tests: it remembers what it was asked to say and finishes each text on the next
// turn of the event loop (or when told), with no sound card. It can be made to have no voice,
// or to break off at a given text.
class ScriptedSpeaker final : public Speaker
{
    Q_OBJECT

public:
    using Speaker::Speaker;

    QStringList spoken;
    QString missingVoice;
    // The text (counted from 0) at which speaking breaks off; -1 never.
    int failAt = -1;
    bool finishesByItself = true;

    QString problem() const override { return missingVoice; }
    void speak(const QString &text) override
    {
        const int index = int(spoken.size());
        spoken.append(text);
        m_speaking = true;
        startText();
        reportWord(0, int(text.indexOf(u' ') < 0 ? text.size() : text.indexOf(u' ')));
        ++m_generation;
        if (index == failAt)
            QTimer::singleShot(0, this, [this, g = m_generation] {
                if (g == m_generation && m_speaking) {
                    m_speaking = false;
                    emit failed(QStringLiteral("The voice broke off."));
                }
            });
        else if (finishesByItself)
            QTimer::singleShot(0, this, [this, g = m_generation] {
                if (g == m_generation)
                    finishNow();
            });
    }
    void stop() override
    {
        m_speaking = false;
        ++m_generation;
    }
    bool isSpeaking() const override { return m_speaking; }
    void finishNow()
    {
        if (!m_speaking)
            return;
        m_speaking = false;
        emit finished();
    }

private:
    bool m_speaking = false;
    int m_generation = 0;
};
