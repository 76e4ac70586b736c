/*
 * Writes sound files with libsndfile and reads them back through SoundFileReader, which delivers
 * 16-bit mono samples at 16 kHz whatever the file's format, rate or channel count. The checks
 * compare the number of samples and their loudness with values worked out from the tone. Broken or
 * foreign files have to be refused on opening, with an error text and no samples.
 */
#include "speech/sound_file_reader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One second of a 440 Hz tone at half scale, in every channel (the second one inverted when
// `opposed`).
bool writeTone(const QString &path, int format, int rate, int channels, bool opposed = false)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // Frames are interleaved: with two channels, frame 1 fills places 2 and 3.
    std::vector<float> frames(size_t(rate) * size_t(channels));
    for (int i = 0; i < rate; ++i) {
        const float value = 0.5f * float(std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c)
            frames[size_t(i * channels + c)] = opposed && c == 1 ? -value : value;
    }
    // Counts frames, not single values, so a full write returns the rate whatever the number of
    // channels.
    const bool written = sf_writef_float(file, frames.data(), rate) == rate;
    // The close comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && written;
}

std::vector<qint16> readAll(SoundFileReader &reader)
{
    std::vector<qint16> samples;
    // Blocks are appended to the same vector until read() returns false, so the result is the
    // whole recording.
    while (reader.read(samples, 1000)) {
    }
    return samples;
}

double rms(const std::vector<qint16> &samples)
{
    double sum = 0;
    for (const qint16 s : samples)
        sum += double(s) * s;
    // Scaled so that 1.0 is full scale; no samples give 0 rather than a division by zero.
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size())) / 32768.0;
}

} // namespace

class TestSoundFileReader : public QObject
{
    Q_OBJECT

private slots:
    void recording_isReadAt16kHzMono_data();
    void recording_isReadAt16kHzMono();
    void channels_areMixed();
    void notSound_isRefused_data();
    void notSound_isRefused();

private:
    QTemporaryDir m_dir;
};

void TestSoundFileReader::recording_isReadAt16kHzMono_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("wav 44.1 kHz stereo") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2;
    QTest::newRow("wav 16 kHz mono") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 16000 << 1;
    QTest::newRow("wav 8 kHz mono") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 8000 << 1;
    QTest::newRow("flac 48 kHz") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 48000 << 1;
    QTest::newRow("ogg 22.05 kHz") << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 22050 << 2;
}

void TestSoundFileReader::recording_isReadAt16kHzMono()
{
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    // The row's name becomes the file name and has no sound suffix, so the format has to be found
    // from the content.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(writeTone(path, format, rate, channels));
    QVERIFY(SoundFileReader::looksLikeSound(path));
    SoundFileReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.durationSeconds(), 1.0);
    const std::vector<qint16> samples = readAll(reader);
    QVERIFY(reader.errorString().isEmpty());
    QCOMPARE(reader.progress(), 1.0);
    // The cast to a signed type lets the difference go below zero. One second should give 16000
    // samples; the change of rate may shift that by up to 2.
    QVERIFY2(std::abs(qsizetype(samples.size()) - 16000) <= 2,
             qPrintable(QString::number(samples.size())));
    // A half-scale sine keeps its strength through the rate change.
    QVERIFY2(std::abs(rms(samples) - 0.5 / std::sqrt(2.0)) < 0.02,
             qPrintable(QString::number(rms(samples))));
}

void TestSoundFileReader::channels_areMixed()
{
    const QString path = m_dir.filePath(u"opposed.wav"_s);
    QVERIFY(writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 2, true));
    SoundFileReader reader;
    QVERIFY(reader.open(path));
    // The two channels are each other's negative and cancel when mixed. Taking just one of them
    // would give about 0.35 instead.
    QVERIFY(rms(readAll(reader)) < 0.001);
}

void TestSoundFileReader::notSound_isRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("Whose woods these are I think I know.\n");
    QTest::newRow("empty") << QByteArray();
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    QTest::newRow("truncated wav header") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    QTest::newRow("flac magic only") << QByteArray("fLaC\0\0\0\0", 8);
    QTest::newRow("riff but not wave") << QByteArray("RIFF\x24\x00\x00\x00AVI LIST", 16);
}

void TestSoundFileReader::notSound_isRefused()
{
    QFETCH(QByteArray, content);
    // The suffix claims sound in every row, so a refusal has to come from the content.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".wav"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    // Puts the bytes on disk before the reader opens the same path.
    file.close();
    SoundFileReader reader;
    QVERIFY(!reader.open(path));
    QVERIFY(!reader.errorString().isEmpty());
    // Reading after a failed open has to be harmless: it returns false and leaves the vector as it
    // was.
    std::vector<qint16> samples;
    QVERIFY(!reader.read(samples));
    QVERIFY(samples.empty());
}

QTEST_GUILESS_MAIN(TestSoundFileReader)
#include "tst_sound_file_reader.moc"
