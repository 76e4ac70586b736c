/*
 * Plays 16-bit samples by pushing them into the device that the sink returned on starting. Callers
 * count in samples and the sink in bytes and microseconds, so the methods convert. Writing
 * requires that isStarted() is true.
 */
#include "speech/qt_audio/qt_audio_playback.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>

QtAudioPlayback::QtAudioPlayback(const QAudioDevice &device, const QAudioFormat &format)
    : m_sink(std::make_unique<QAudioSink>(device, format))
    , m_output(m_sink->start())
{}

QtAudioPlayback::~QtAudioPlayback()
{
    m_sink->stop();
}

qsizetype QtAudioPlayback::room() const
{
    return m_sink->bytesFree() / qsizetype(sizeof(qint16));
}

void QtAudioPlayback::write(const qint16 *samples, qsizetype count)
{
    m_output->write(reinterpret_cast<const char *>(samples), count * qsizetype(sizeof(qint16)));
}

qint64 QtAudioPlayback::played() const
{
    // For example, 500000 microseconds at 16000 Hz are 8000 samples.
    return m_sink->processedUSecs() * m_sink->format().sampleRate() / 1000000;
}

bool QtAudioPlayback::hasFailed() const
{
    // An underrun only means that the sink ran out of samples.
    return m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError;
}

bool QtAudioPlayback::isIdle() const
{
    return m_sink->state() == QAudio::IdleState;
}
