/*
 * Speaks a text by synthesizing it on a worker thread into a bounded queue, which a timer on the
 * speaker's own thread empties into the audio output. Each pump writes as many samples as the
 * output has room for, then reports the words whose sample has been played. The queue is the state
 * both threads share; playback and the word list belong to the speaker's thread. Any new text,
 * failure or normal end goes through stop() first.
 */
#include "speech/audio_speaker.h"

#include "speech/audio_devices.h"
#include "speech/audio_module.h"
#include "speech/sample_queue.h"

#include <vector>

namespace {

// Samples kept ahead of the sound card: a few seconds, whatever the length of the text.
constexpr int secondsAhead = 4;
// Often enough that the sound card never runs dry and a word lights up on time.
constexpr int pumpMilliseconds = 10;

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
    if (const QString module = AudioModule::loadProblem(); !module.isEmpty())
        return tr("No audio output is available (%1).").arg(module);
    switch (AudioModule::devices().output(EspeakSynthesis::sampleRate())) {
    case AudioDevices::Output::Missing:
        return tr("No audio output is available.");
    case AudioDevices::Output::CannotPlay:
        return tr("The audio output cannot play speech.");
    case AudioDevices::Output::Ready:
        break;
    }
    return QString();
}

// Queued, so the signal goes out from the event loop after speak() has returned.
void AudioSpeaker::failSoon(const QString &why)
{
    QMetaObject::invokeMethod(
        this, [this, why] { emit failed(why); }, Qt::QueuedConnection);
}

void AudioSpeaker::speak(const QString &text)
{
    stop();
    if (const QString why = problem(); !why.isEmpty()) {
        failSoon(why);
        return;
    }
    const int sampleRate = EspeakSynthesis::sampleRate();
    startText();
    m_queue = std::make_shared<SampleQueue>(qsizetype(sampleRate) * secondsAhead);
    // The job captures its own share of the queue and copies of the text and options, so it does
    // not touch the speaker's members.
    m_synthesisThread.start([queue = m_queue, text, options = m_options] {
        const QString error = EspeakSynthesis::synthesize(
            text, options,
            [&queue](const qint16 *samples, int count, const QList<SpokenWord> &words) {
                return queue->push(samples, count, words);
            });
        queue->finish(error);
    });
    m_playback = AudioModule::devices().play(sampleRate);
    if (!m_playback) {
        stop();
        failSoon(tr("The audio output failed."));
        return;
    }
    m_samplesWritten = 0;
    m_words.clear();
    m_speaking = true;
    m_pumpTimer.start();
    pump();
}

void AudioSpeaker::stop()
{
    m_pumpTimer.stop();
    // Cancelling has to come before the wait below, which blocks until the synthesis job has
    // returned.
    if (m_queue)
        m_queue->cancel();
    m_synthesisThread.waitForDone();
    m_queue.reset();
    m_playback.reset();
    m_speaking = false;
}

// Stops before signalling, so a slot that starts the next text finds the speaker idle. Queue and
// playback are gone afterwards, so pump() must not use them once it has called this.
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
    if (!m_speaking)
        return;
    if (m_playback->hasFailed()) {
        end(tr("The audio output failed."));
        return;
    }
    const qsizetype room = m_playback->room();
    if (room > 0) {
        std::vector<qint16> samples(static_cast<size_t>(room));
        const qsizetype count = m_queue->take(samples.data(), room);
        if (count > 0) {
            m_playback->write(samples.data(), count);
            m_samplesWritten += count;
        }
    }

    m_words.append(m_queue->takeWords());
    const qint64 played = m_playback->played();
    // A word starting at sample 8000 is held until the output has played 8000 samples, so reports
    // follow the sound, not the writing.
    while (!m_words.isEmpty() && m_words.first().sample <= played) {
        const SpokenWord word = m_words.takeFirst();
        reportWord(word.position, word.length);
    }

    if (m_queue->isDrained()) {
        if (const QString error = m_queue->error(); !error.isEmpty())
            end(error);
        else if (played >= m_samplesWritten || m_playback->isIdle())
            end(QString());
    }
}
