#pragma once

#include "speech/resampler.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

struct sf_private_tag;

// Reads a recording (WAV, FLAC or Ogg, told by its content rather than its name) as 16 kHz mono
// 16-bit samples, the form the recogniser takes, a chunk at a time.
class SoundFileReader final
{
public:
    static constexpr int outputRate = 16000;

    SoundFileReader();
    ~SoundFileReader();
    Q_DISABLE_COPY_MOVE(SoundFileReader)

    // True when the first bytes of the file are those of a sound container this reader takes.
    static bool looksLikeSound(const QString &path);

    bool open(const QString &path);
    QString errorString() const { return m_error; }
    double durationSeconds() const;
    // Fraction of the file read so far, 0..1.
    double progress() const;

    // Appends up to about `maximumSamples` output samples; false at the end of the file or on a
    // read error (then errorString() is set).
    bool read(std::vector<qint16> &output, qsizetype maximumSamples = outputRate);

private:
    void close();

    sf_private_tag *m_file = nullptr;
    int m_channels = 0;
    int m_rate = 0;
    qint64 m_frames = 0;
    qint64 m_framesRead = 0;
    std::optional<Resampler> m_resampler;
    std::vector<float> m_interleaved;
    std::vector<float> m_mono;
    QString m_error;
};
