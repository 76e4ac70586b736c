#include "speech/audio_speaker.h"

#include "speech/sample_queue.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <vector>

namespace {

// Samples kept ahead of the sound card: a few seconds, whatever the length of the text.
constexpr int secondsAhead = 4;
// Often enough that the sound card never runs dry and a word lights up on time.
constexpr int pumpMilliseconds = 10;

QAudioFormat speechFormat()
{
    QAudioFormat format;
    format.setSampleRate(EspeakSynthesis::sampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

AudioSpeaker::AudioSpeaker(QObject *parent)
    : Speaker(parent)
{
    // One synthesis at a time, and never on the thread that paints.
    m_synthesisThread.setMaxThreadCount(1);
    m_pumpTimer.setInterval(pumpMilliseconds);
    connect(&m_pumpTimer, &QTimer::timeout, this, &AudioSpeaker::pump);
}

AudioSpeaker::~AudioSpeaker()
{
    stop();
}

QString AudioSpeaker::problem() const
{
    if (QString voice = EspeakSynthesis::problem(); !voice.isEmpty())
        return voice;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return tr("No audio output is available.");
    if (!device.isFormatSupported(speechFormat()))
        return tr("The audio output cannot play speech.");
    return QString();
}

void AudioSpeaker::speak(const QString &text)
{
    stop();
    if (const QString why = problem(); !why.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, why] { emit failed(why); }, Qt::QueuedConnection);
        return;
    }
    startText();
    const QAudioFormat format = speechFormat();
    m_queue = std::make_shared<SampleQueue>(qsizetype(format.sampleRate()) * secondsAhead);
    m_synthesisThread.start([queue = m_queue, text, options = m_options] {
        const QString error = EspeakSynthesis::synthesize(
            text, options,
            [&queue](const qint16 *samples, int count, const QList<SpokenWord> &words) {
                return queue->push(samples, count, words);
            });
        queue->finish(error);
    });
    m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    m_output = m_sink->start();
    m_samplesWritten = 0;
    m_words.clear();
    m_speaking = true;
    m_pumpTimer.start();
    pump();
}

void AudioSpeaker::stop()
{
    m_pumpTimer.stop();
    if (m_queue)
        m_queue->cancel();
    m_synthesisThread.waitForDone();
    m_queue.reset();
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
    m_output = nullptr;
    m_speaking = false;
}

void AudioSpeaker::end(const QString &error)
{
    stop();
    if (error.isEmpty())
        emit finished();
    else
        emit failed(error);
}

void AudioSpeaker::pump()
{
    if (!m_speaking || !m_output)
        return;
    if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
        end(tr("The audio output failed."));
        return;
    }
    const qsizetype room = m_sink->bytesFree() / qsizetype(sizeof(qint16));
    if (room > 0) {
        std::vector<qint16> samples(static_cast<size_t>(room));
        const qsizetype count = m_queue->take(samples.data(), room);
        if (count > 0) {
            m_output->write(reinterpret_cast<const char *>(samples.data()),
                            count * qsizetype(sizeof(qint16)));
            m_samplesWritten += count;
        }
    }

    m_words.append(m_queue->takeWords());
    const qint64 played = m_sink->processedUSecs() * m_sink->format().sampleRate() / 1000000;
    while (!m_words.isEmpty() && m_words.first().sample <= played) {
        const SpokenWord word = m_words.takeFirst();
        reportWord(word.position, word.length);
    }

    if (m_queue->isDrained()) {
        if (const QString error = m_queue->error(); !error.isEmpty())
            end(error);
        else if (played >= m_samplesWritten || m_sink->state() == QAudio::IdleState)
            end(QString());
    }
}
