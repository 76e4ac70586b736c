#include "speech/microphone.h"

#include <QAudioSource>
#include <QByteArray>
#include <QMediaDevices>

#include <cstring>
#include <vector>

Microphone::Microphone(QObject *parent)
    : SoundSource(parent)
    , m_devices(new QMediaDevices(this))
{
    // A microphone pulled out mid-recitation shows only as a change of the device list.
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, [this] {
        if (!m_source)
            return;
        for (const QAudioDevice &device : QMediaDevices::audioInputs()) {
            if (device.id() == m_device.id())
                return;
        }
        fail(tr("The microphone was disconnected; the recitation so far is kept."));
    });
}

Microphone::~Microphone()
{
    stop();
}

bool Microphone::start()
{
    stop();
    m_error.clear();
    m_device = QMediaDevices::defaultAudioInput();
    if (m_device.isNull()) {
        m_error = tr("No microphone was found. Connect one, or recite from a recording.");
        return false;
    }
    QAudioFormat wanted;
    wanted.setSampleRate(sampleRate);
    wanted.setChannelCount(1);
    wanted.setSampleFormat(QAudioFormat::Int16);
    m_format = m_device.isFormatSupported(wanted) ? wanted : m_device.preferredFormat();
    if (m_format.sampleRate() <= 0 || m_format.channelCount() <= 0 ||
        m_format.sampleFormat() == QAudioFormat::Unknown) {
        m_error = tr("The microphone \"%1\" offers no format that can be read.")
                      .arg(m_device.description());
        return false;
    }
    m_resampler.emplace(m_format.sampleRate(), sampleRate);
    m_source = std::make_unique<QAudioSource>(m_device, m_format);
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (m_source && state == QAudio::StoppedState && m_source->error() != QAudio::NoError)
            fail(tr("The microphone stopped working; the recitation so far is kept."));
    });
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        m_source.reset();
        m_input = nullptr;
        m_error = tr("The microphone \"%1\" cannot be opened.").arg(m_device.description());
        return false;
    }
    connect(m_input, &QIODevice::readyRead, this, &Microphone::readAvailable);
    return true;
}

void Microphone::stop()
{
    if (!m_source)
        return;
    // Disconnect first: stopping must not be taken for a failure.
    m_source->disconnect(this);
    if (m_input)
        m_input->disconnect(this);
    m_source->stop();
    m_source.reset();
    m_input = nullptr;
}

void Microphone::fail(const QString &message)
{
    stop();
    emit failed(message);
}

void Microphone::readAvailable()
{
    if (!m_input)
        return;
    const QByteArray bytes = m_input->readAll();
    const int frameBytes = m_format.bytesPerFrame();
    const qsizetype frames = frameBytes > 0 ? bytes.size() / frameBytes : 0;
    if (frames == 0)
        return;
    QList<qint16> out;
    if (m_format.sampleRate() == sampleRate && m_format.channelCount() == 1 &&
        m_format.sampleFormat() == QAudioFormat::Int16) {
        out.resize(frames);
        std::memcpy(out.data(), bytes.constData(), size_t(frames) * sizeof(qint16));
    } else {
        std::vector<float> mono(static_cast<size_t>(frames));
        const int channels = m_format.channelCount();
        const int sampleBytes = m_format.bytesPerSample();
        for (qsizetype f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += m_format.normalizedSampleValue(bytes.constData() + f * frameBytes +
                                                      c * sampleBytes);
            mono[size_t(f)] = sum / float(channels);
        }
        std::vector<qint16> resampled;
        m_resampler->push(mono, resampled);
        out = QList<qint16>(resampled.begin(), resampled.end());
    }
    if (!out.isEmpty())
        emit samplesReady(out);
}
