#include "speech/qt_audio/qt_audio_recording.h"

#include <QAudioSource>
#include <QMediaDevices>

QtAudioRecording::QtAudioRecording(const QAudioDevice &device, const QAudioFormat &format,
                                   Events events)
    : m_device(device)
    , m_format(format)
    , m_events(std::move(events))
    , m_devices(new QMediaDevices(this))
    , m_source(std::make_unique<QAudioSource>(device, format))
{
    QIODevice *input = m_source->start();
    if (!input || m_source->error() != QAudio::NoError)
        return;
    m_input = input;
    // Only once it runs: a start that fails is told by isStarted(), not as a failure.
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_source->error() != QAudio::NoError)
            tell(m_events.failed);
    });
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, [this] {
        for (const QAudioDevice &present : QMediaDevices::audioInputs()) {
            if (present.id() == m_device.id())
                return;
        }
        tell(m_events.disconnected);
    });
    connect(m_input, &QIODevice::readyRead, this, [this] { tell(m_events.readyRead); });
}

QtAudioRecording::~QtAudioRecording()
{
    // Stopping must not be taken for a failure.
    m_source->disconnect(this);
    if (m_input)
        m_input->disconnect(this);
    m_source->stop();
}

// The event may destroy this recording: it runs from a copy, and nothing of the recording is
// touched after it.
void QtAudioRecording::tell(const std::function<void()> &event)
{
    if (const std::function<void()> call = event)
        call();
}

QByteArray QtAudioRecording::readAll()
{
    return m_input ? m_input->readAll() : QByteArray();
}

void QtAudioRecording::mixDown(const char *bytes, qsizetype frames, float *mono) const
{
    const int channels = m_format.channelCount();
    const int frameBytes = m_format.bytesPerFrame();
    const int sampleBytes = m_format.bytesPerSample();
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += m_format.normalizedSampleValue(bytes + f * frameBytes + c * sampleBytes);
        mono[f] = sum / float(channels);
    }
}
