/*
 * Wraps a running microphone stream and passes its events on to callbacks given at construction.
 * The bytes from readAll() are in the device's own format, which the format getters describe and
 * mixDown() turns into one float per frame.
 */
#pragma once

#include "speech/audio_recording.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>

#include <memory>

class QAudioSource;
class QIODevice;
class QMediaDevices;

// A microphone recorded through a QAudioSource, started when it is made, that tells when it
// fails or leaves the system's device list.
class QtAudioRecording final : public QObject, public AudioRecording
{
    Q_OBJECT

public:
    QtAudioRecording(const QAudioDevice &device, const QAudioFormat &format, Events events);
    ~QtAudioRecording() override;

    bool isStarted() const { return m_input != nullptr; }

    int sampleRate() const override { return m_format.sampleRate(); }
    int channelCount() const override { return m_format.channelCount(); }
    int bytesPerFrame() const override { return m_format.bytesPerFrame(); }
    bool isInt16() const override { return m_format.sampleFormat() == QAudioFormat::Int16; }
    QByteArray readAll() override;
    void mixDown(const char *bytes, qsizetype frames, float *mono) const override;

private:
    static void tell(const std::function<void()> &event);

    QAudioDevice m_device;
    QAudioFormat m_format;
    Events m_events;
    // Deleted by its QObject parent, this recording.
    QMediaDevices *m_devices;
    std::unique_ptr<QAudioSource> m_source;
    // Set only after a start without error, and owned by m_source; while it is null, readAll()
    // returns nothing.
    QIODevice *m_input = nullptr;
};
