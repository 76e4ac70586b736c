/*
 * Opens the default recording device and passes on what it delivers as mono 16-bit samples at the
 * fixed rate. Events from the recording drive everything after start(): data leads to
 * readAvailable(), while an error or a lost device leads to fail(). The recording object exists
 * only between a successful start() and the next stop(), and its presence is the only running
 * state.
 */
#include "speech/microphone.h"

#include "speech/audio_devices.h"
#include "speech/audio_module.h"

#include <QByteArray>

#include <cstring>
#include <vector>

Microphone::Microphone(QObject *parent)
    : SoundSource(parent)
{}

Microphone::~Microphone()
{
    stop();
}

bool Microphone::start()
{
    stop();
    m_error.clear();
    if (const QString module = AudioModule::loadProblem(); !module.isEmpty()) {
        m_error = tr("No microphone can be used (%1).").arg(module);
        return false;
    }
    AudioRecording::Events events;
    events.readyRead = [this] { readAvailable(); };
    events.failed = [this] {
        fail(tr("The microphone stopped working; the recitation so far is kept."));
    };
    // A microphone pulled out mid-recitation shows only as a change of the device list.
    events.disconnected = [this] {
        fail(tr("The microphone was disconnected; the recitation so far is kept."));
    };
    // The rate is a request; the device may record at another one, which the resampler below makes
    // up for.
    AudioDevices::Opened opened = AudioModule::devices().record(sampleRate, std::move(events));
    switch (opened.problem) {
    case AudioDevices::Opened::Problem::Missing:
        m_error = tr("No microphone was found. Connect one, or recite from a recording.");
        return false;
    case AudioDevices::Opened::Problem::NoFormat:
        m_error =
            tr("The microphone \"%1\" offers no format that can be read.").arg(opened.description);
        return false;
    case AudioDevices::Opened::Problem::CannotOpen:
        m_error = tr("The microphone \"%1\" cannot be opened.").arg(opened.description);
        return false;
    case AudioDevices::Opened::Problem::None:
        break;
    }
    m_recording = std::move(opened.recording);
    // Made anew from the actual rate at each start, so nothing of an earlier recording carries
    // over.
    m_resampler.emplace(m_recording->sampleRate(), sampleRate);
    return true;
}

void Microphone::stop()
{
    // Nothing of it is heard from once it is gone: stopping is not taken for a failure.
    m_recording.reset();
}

void Microphone::fail(const QString &message)
{
    // The recording is closed before the signal goes out, so a slot may call start() again. The
    // message travels only in the signal; errorString() covers start().
    stop();
    emit failed(message);
}

void Microphone::readAvailable()
{
    if (!m_recording)
        return;
    const QByteArray bytes = m_recording->readAll();
    const int frameBytes = m_recording->bytesPerFrame();
    // Counts whole frames; a frame size of 0 counts as no data and avoids a division by zero.
    const qsizetype frames = frameBytes > 0 ? bytes.size() / frameBytes : 0;
    if (frames == 0)
        return;
    QList<qint16> out;
    // Already the target format: one 16-bit sample per frame, so the bytes can be copied as they
    // are.
    if (m_recording->sampleRate() == sampleRate && m_recording->channelCount() == 1 &&
        m_recording->isInt16()) {
        out.resize(frames);
        std::memcpy(out.data(), bytes.constData(), size_t(frames) * sizeof(qint16));
    } else {
        // Any other format is first mixed to one float channel, then resampled: 480 frames at 48
        // kHz come to about 160 samples.
        std::vector<float> mono(static_cast<size_t>(frames));
        m_recording->mixDown(bytes.constData(), frames, mono.data());
        std::vector<qint16> resampled;
        m_resampler->push(mono, resampled);
        out = QList<qint16>(resampled.begin(), resampled.end());
    }
    if (!out.isEmpty())
        emit samplesReady(out);
}
