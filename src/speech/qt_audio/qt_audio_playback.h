#pragma once

#include "speech/audio_playback.h"

#include <memory>

class QAudioDevice;
class QAudioFormat;
class QAudioSink;
class QIODevice;

// Samples played on an audio output through a QAudioSink, started when it is made.
class QtAudioPlayback final : public AudioPlayback
{
public:
    QtAudioPlayback(const QAudioDevice &device, const QAudioFormat &format);
    ~QtAudioPlayback() override;

    bool isStarted() const { return m_output != nullptr; }

    qsizetype room() const override;
    void write(const qint16 *samples, qsizetype count) override;
    qint64 played() const override;
    bool hasFailed() const override;
    bool isIdle() const override;

private:
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_output = nullptr;
};
