/*
 * Opens a recording through libsndfile and delivers it in chunks, mixed to mono and brought to the
 * output rate by the resampler. open() drops the previous recording, checks content, library and
 * format in turn, and leaves a message in m_error when it fails. read() closes the file itself at
 * the end or on an error, so further calls just return false.
 */
#include "speech/sound_file_reader.h"

#include "speech/speech_libraries.h"

#include <QFile>
#include <QObject>

#include <algorithm>

#include <sndfile.h>

namespace {

// Beyond these a header is damaged or hostile rather than a recording.
constexpr int maximumChannels = 64;
constexpr int maximumRate = 768000;

} // namespace

SoundFileReader::SoundFileReader() = default;

SoundFileReader::~SoundFileReader()
{
    close();
}

bool SoundFileReader::looksLikeSound(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    // Bytes 4 to 7 of a RIFF file hold its size, so the form name is compared at offset 8. A file
    // too short for these bytes simply does not match.
    return (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") || head.startsWith("fLaC") ||
           head.startsWith("OggS");
}

void SoundFileReader::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
    m_resampler.reset();
}

bool SoundFileReader::open(const QString &path)
{
    close();
    m_error.clear();
    m_framesRead = 0;
    if (!QFile::exists(path)) {
        m_error = QObject::tr("The file does not exist.");
        return false;
    }
    if (!looksLikeSound(path)) {
        m_error = QObject::tr("The file is not a WAV, FLAC or Ogg recording.");
        return false;
    }
    // Must come before the first sf_ call: the forwarding functions abort the program when the
    // library cannot be loaded.
    if (const char *problem = SpeechLibraries::loadProblem(SpeechLibraries::Library::SoundFiles)) {
        m_error =
            QObject::tr("Recordings cannot be read (%1).").arg(QString::fromLocal8Bit(problem));
        return false;
    }
    SF_INFO info{};
    m_file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!m_file) {
        // With a null handle, sf_strerror() describes the last failed open.
        m_error = QObject::tr("The recording cannot be read: %1")
                      .arg(QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    if (info.channels < 1 || info.channels > maximumChannels || info.samplerate < 1000 ||
        info.samplerate > maximumRate) {
        close();
        m_error = QObject::tr("The recording's format is damaged.");
        return false;
    }
    m_channels = info.channels;
    m_rate = info.samplerate;
    m_frames = info.frames;
    m_resampler.emplace(m_rate, outputRate);
    return true;
}

double SoundFileReader::durationSeconds() const
{
    return m_rate > 0 ? double(m_frames) / m_rate : 0.0;
}

double SoundFileReader::progress() const
{
    // A header may promise fewer frames than are read, hence the cap at 1.0; without a frame count
    // the progress is 1.0.
    return m_frames > 0 ? std::min(1.0, double(m_framesRead) / double(m_frames)) : 1.0;
}

bool SoundFileReader::read(std::vector<qint16> &output, qsizetype maximumSamples)
{
    if (!m_file)
        return false;
    // Converts the wanted output into input frames: 16000 samples from a 44100 Hz file take 44100
    // frames. At least one frame is asked for, since reading none would look like the end.
    const auto frames = sf_count_t(std::max<qsizetype>(1, maximumSamples * m_rate / outputRate));
    m_interleaved.resize(size_t(frames) * size_t(m_channels));
    const sf_count_t got = sf_readf_float(m_file, m_interleaved.data(), frames);
    if (got <= 0) {
        if (sf_error(m_file) != SF_ERR_NO_ERROR)
            m_error = QObject::tr("The recording is damaged: %1")
                          .arg(QString::fromUtf8(sf_strerror(m_file)));
        // The held-back samples are appended although false is returned, so the caller must still
        // use the output of the last call. This precedes close(), which destroys the resampler.
        m_resampler->finish(output);
        close();
        return false;
    }
    m_framesRead += got;
    m_mono.resize(size_t(got));
    for (sf_count_t f = 0; f < got; ++f) {
        float sum = 0;
        for (int c = 0; c < m_channels; ++c)
            sum += m_interleaved[size_t(f * m_channels + c)];
        m_mono[size_t(f)] = sum / float(m_channels);
    }
    m_resampler->push(m_mono, output);
    return true;
}
