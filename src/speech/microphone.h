#pragma once

#include "speech/resampler.h"
#include "speech/sound_source.h"

#include <memory>
#include <optional>

class AudioRecording;

// The default microphone as 16 kHz mono 16-bit samples, whatever format the device itself
// records in. Tells when there is no microphone, or when the one in use goes away or fails.
class Microphone final : public SoundSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Microphone)

public:
    static constexpr int sampleRate = 16000;

    explicit Microphone(QObject *parent = nullptr);
    ~Microphone() override;

    // False with errorString() when there is no microphone or it cannot be opened.
    bool start() override;
    void stop() override;
    QString errorString() const override { return m_error; }

private:
    void readAvailable();
    void fail(const QString &message);

    std::unique_ptr<AudioRecording> m_recording;
    std::optional<Resampler> m_resampler;
    QString m_error;
};
