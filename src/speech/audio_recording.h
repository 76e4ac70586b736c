#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// Sound from the default microphone in the format the device records in, which the microphone
// turns into the samples recognition wants. The audio module records it through Qt Multimedia.
class AudioRecording
{
public:
    // Called on the thread that opened the recording. A call may end the recording (destroy
    // it), and nothing runs in the recording after it.
    struct Events
    {
        std::function<void()> readyRead;
        // The device stopped with an error.
        std::function<void()> failed;
        // The device is no longer among the system's inputs.
        std::function<void()> disconnected;
    };

    AudioRecording() = default;
    AudioRecording(const AudioRecording &) = delete;
    AudioRecording &operator=(const AudioRecording &) = delete;
    virtual ~AudioRecording() = default;

    virtual int sampleRate() const = 0;
    virtual int channelCount() const = 0;
    virtual int bytesPerFrame() const = 0;
    // Its samples are 16-bit integers.
    virtual bool isInt16() const = 0;
    // Everything recorded since the last call.
    virtual QByteArray readAll() = 0;
    // Each of the first `frames` frames of `bytes` as the mean of its channels, from -1 to 1.
    virtual void mixDown(const char *bytes, qsizetype frames, float *mono) const = 0;
};
