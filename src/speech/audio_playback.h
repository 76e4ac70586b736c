#pragma once

#include <QtGlobal>

// One stream of 16-bit mono samples to the default audio output, as the speaker feeds it. The
// audio module plays it through Qt Multimedia.
class AudioPlayback
{
public:
    AudioPlayback() = default;
    AudioPlayback(const AudioPlayback &) = delete;
    AudioPlayback &operator=(const AudioPlayback &) = delete;
    virtual ~AudioPlayback() = default;

    // Samples that can be written now without waiting.
    virtual qsizetype room() const = 0;
    virtual void write(const qint16 *samples, qsizetype count) = 0;
    // Samples the output has played so far.
    virtual qint64 played() const = 0;
    // The output broke off; running dry for a moment is not a failure.
    virtual bool hasFailed() const = 0;
    // It has played everything it was given.
    virtual bool isIdle() const = 0;
};
