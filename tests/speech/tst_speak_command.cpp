/*
 * Runs the speak command in this process, from parsed arguments to exit code, and judges it by the
 * files it leaves behind. Good runs write a text, have it spoken and read the WAV back with
 * libsndfile for its format, length and loudness. Bad runs go through one table that pairs wrong
 * input with a piece of the expected complaint. The files live in a temporary folder made for that
 * one run, so an earlier result can't pass for a new one.
 */
#include "speech/speak_command.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

int runWith(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions(SpeakCommand::options());
    // parse() reports bad arguments by its return value, where process() would end the test
    // program. It takes the first entry as the program's name. The -1 differs from the command's
    // own 0 and 2.
    if (!parser.parse(QStringList{u"versalo"_s} + arguments))
        return -1;
    return SpeakCommand::run(parser);
}

void writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The file as a sound: its length in seconds and its loudness (RMS of full scale).
struct Sound
{
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
    double rms = 0;
};

Sound readSound(const QString &path)
{
    Sound sound;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // A file that can't be opened leaves zeros in the fields, which then fail the checks on length
    // and loudness.
    if (!file)
        return sound;
    // A frame holds one value per channel, so the buffer needs frames times channels.
    std::vector<double> samples(size_t(info.frames * info.channels));
    // Values read as double are scaled to -1 to 1 by default, so the RMS below is already a share
    // of full scale.
    sf_read_double(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    double sum = 0;
    for (double s : samples)
        sum += s * s;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    sound.seconds = double(info.frames) / info.samplerate;
    sound.rms = samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
    return sound;
}

} // namespace

// `versalo --speak TEXT_FILE --wav OUT.wav`: the real voice into a file, and one line of
// complaint (exit 2) for everything it cannot do.
class TestSpeakCommand : public QObject
{
    Q_OBJECT

private slots:
    void text_isSpokenIntoAWavFile();
    void slowerRate_givesALongerFile();
    void badRun_failsWithOneLineAndWritesNothing_data();
    void badRun_failsWithOneLineAndWritesNothing();
};

void TestSpeakCommand::text_isSpokenIntoAWavFile()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(u"line.txt"_s);
    // Mixes line endings and puts a blank line in the middle, neither of which may stop the
    // reading.
    writeText(text, "To be, or not to be: that is the question.\r\n\r\nWhether 'tis nobler\n");
    const QString wav = dir.filePath(u"line.wav"_s);
    QCOMPARE(runWith({u"--speak"_s, text, u"--wav"_s, wav}), 0);
    const Sound sound = readSound(wav);
    QCOMPARE(sound.channels, 1);
    QCOMPARE(sound.sampleRate, 22050);
    QVERIFY2(sound.seconds > 3 && sound.seconds < 10, qPrintable(QString::number(sound.seconds)));
    // Length alone would also accept a silent file of the right size; this asks for audible sound.
    QVERIFY2(sound.rms > 0.03, qPrintable(QString::number(sound.rms)));
}

void TestSpeakCommand::slowerRate_givesALongerFile()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(u"line.txt"_s);
    writeText(text, "the silent river over golden stone\n");
    QCOMPARE(runWith({u"--speak"_s, text, u"--wav"_s, dir.filePath(u"slow.wav"_s), u"--rate"_s,
                      u"90"_s}),
             0);
    QCOMPARE(runWith({u"--speak"_s, text, u"--wav"_s, dir.filePath(u"fast.wav"_s), u"--rate"_s,
                      u"400"_s, u"--language"_s, u"en-us"_s, u"--voice"_s, u"f3"_s}),
             0);
    // The rates differ by a factor of about 4.4 (400 to 90). Asking for only 2 leaves room for the
    // fast run's different voice and for parts that don't shrink with the rate.
    QVERIFY(readSound(dir.filePath(u"slow.wav"_s)).seconds >
            2 * readSound(dir.filePath(u"fast.wav"_s)).seconds);
}

void TestSpeakCommand::badRun_failsWithOneLineAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("wavName");
    QTest::addColumn<QString>("message");
    const QByteArray line = "one line\n";
    // An empty name here means that --wav isn't passed at all.
    QTest::newRow("no --wav") << line << QStringList{} << QString() << u"needs --wav"_s;
    QTest::newRow("rate too low") << line << QStringList{u"--rate"_s, u"10"_s} << u"o.wav"_s
                                  << u"--rate"_s;
    QTest::newRow("rate not a number")
        << line << QStringList{u"--rate"_s, u"fast"_s} << u"o.wav"_s << u"--rate"_s;
    QTest::newRow("voice with a path")
        << line << QStringList{u"--voice"_s, u"../x"_s} << u"o.wav"_s << u"--voice"_s;
    QTest::newRow("unknown language")
        << line << QStringList{u"--language"_s, u"zz"_s} << u"o.wav"_s << u"zz"_s;
    QTest::newRow("only blank lines")
        << QByteArray("\r\n  \n\n") << QStringList{} << u"o.wav"_s << u"nothing to speak"_s;
    QTest::newRow("folder of the wav missing")
        << line << QStringList{} << u"missing/o.wav"_s << u"o.wav"_s;
    // An empty text means that the file is never written, so the path given to --speak leads
    // nowhere.
    QTest::newRow("text file missing")
        << QByteArray() << QStringList{} << u"o.wav"_s << u"text.txt"_s;
    // 1 << 20 is 1048576 bytes; one more is the smallest size that has to be refused.
    QTest::newRow("text too large")
        << QByteArray((1 << 20) + 1, 'a') << QStringList{} << u"o.wav"_s << u"larger than"_s;
}

void TestSpeakCommand::badRun_failsWithOneLineAndWritesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, extra);
    QFETCH(QString, wavName);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString textPath = dir.filePath(u"text.txt"_s);
    if (!text.isEmpty())
        writeText(textPath, text);
    QStringList arguments{u"--speak"_s, textPath};
    if (!wavName.isEmpty())
        arguments << u"--wav"_s << dir.filePath(wavName);
    // Has to come before the run: it swallows the expected message and fails the test if none
    // arrives. The text is escaped so that the dot in "o.wav" matches only a dot.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(message)));
    QCOMPARE(runWith(arguments + extra), 2);
    // Without a name the path would be the folder itself, which exists, so that row skips the
    // check.
    QVERIFY(!wavName.isEmpty() ? !QFile::exists(dir.filePath(wavName)) : true);
}

QTEST_GUILESS_MAIN(TestSpeakCommand)
#include "tst_speak_command.moc"
