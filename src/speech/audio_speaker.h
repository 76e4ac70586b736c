#pragma once

#include "speech/espeak_synthesis.h"
#include "speech/speaker.h"
#include "speech/speech_options.h"

#include <QList>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class AudioPlayback;
class SampleQueue;

// The real voice: espeak-ng synthesises the text on a thread of its own while the audio module
// plays the samples on the default audio output; each word is reported when its first sample
// has been played.
class AudioSpeaker final : public Speaker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AudioSpeaker)

public:
    explicit AudioSpeaker(QObject *parent = nullptr);
    ~AudioSpeaker() override;

    void setOptions(const SpeechOptions &options) { m_options = options; }
    const SpeechOptions &options() const { return m_options; }

    QString problem() const override;
    void speak(const QString &text) override;
    void stop() override;
    bool isSpeaking() const override { return m_speaking; }

private:
    void pump();
    void end(const QString &error);
    void failSoon(const QString &why);

    SpeechOptions m_options;
    QThreadPool m_synthesisThread;
    std::shared_ptr<SampleQueue> m_queue;
    std::unique_ptr<AudioPlayback> m_playback;
    QTimer m_pumpTimer;
    QList<SpokenWord> m_words;
    qint64 m_samplesWritten = 0;
    bool m_speaking = false;
};
