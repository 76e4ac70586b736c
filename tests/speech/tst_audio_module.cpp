// The audio module loaded on first use: where it is looked for, what each way of failing to
// load it says, that the speaker and the microphone turn a missing module into their message,
// and that the module built beside the program answers for the devices.

#include "speech/audio_devices.h"
#include "speech/audio_module.h"
#include "speech/audio_speaker.h"
#include "speech/microphone.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr char moduleVariable[] = "VERSALO_AUDIO_MODULE";
const QString missingModule = u"/nonexistent/versalo_audio.so"_s;

// A shared library that is not the module: the C library this test runs on.
QString otherLibrary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&std::fclose), &info) == 0 || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

} // namespace

class TestAudioModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void candidates_followTheEnvironmentElseThePrograms();
    void load_data();
    void load();
    void builtModule_answersForTheDevices();
    void withoutModule_speakerAndMicrophoneSayWhy();

private:
    QTemporaryDir m_dir;
    QString m_notALibrary;
};

void TestAudioModule::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_notALibrary = m_dir.filePath(u"versalo_audio.so"_s);
    QFile file(m_notALibrary);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("not a library\n") > 0);
    file.close();
    // The speaker and the microphone below meet a module that is not there.
    qputenv(moduleVariable, QFile::encodeName(missingModule));
}

void TestAudioModule::candidates_followTheEnvironmentElseThePrograms()
{
    QCOMPARE(AudioModule::candidates(), QStringList{missingModule});
    const QByteArray given = qgetenv(moduleVariable);
    qunsetenv(moduleVariable);
    const QStringList found = AudioModule::candidates();
    qputenv(moduleVariable, given);
    const QString folder = QCoreApplication::applicationDirPath();
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0], folder + u"/versalo_audio.so"_s);
    // The installed library folder, from the program's.
    QVERIFY2(found[1] != found[0] && found[1].endsWith(u"/versalo/versalo_audio.so"_s) &&
                 !found[1].contains(u"/../"_s),
             qPrintable(found[1]));
}

void TestAudioModule::load_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("loads");
    // Each a part of the reason given.
    QTest::addColumn<QStringList>("reason");

    const QString built = QStringLiteral(VERSALO_AUDIO_MODULE_PATH);
    const QString other = otherLibrary();
    QTest::newRow("missing") << QStringList{missingModule} << false
                             << QStringList{u"no audio module at "_s + missingModule};
    QTest::newRow("two places, neither there")
        << QStringList{missingModule, u"/nonexistent/lib/versalo_audio.so"_s} << false
        << QStringList{missingModule + u" or /nonexistent/lib/versalo_audio.so"_s};
    QTest::newRow("not a library")
        << QStringList{m_notALibrary} << false << QStringList{m_notALibrary};
    QTest::newRow("a library without the entry")
        << QStringList{other} << false << QStringList{other, u"not this version's"_s};
    // One that is there and fails says more than a place where there is none.
    QTest::newRow("broken, then missing")
        << QStringList{m_notALibrary, missingModule} << false << QStringList{m_notALibrary};
    QTest::newRow("built") << QStringList{built} << true << QStringList{};
    QTest::newRow("missing, broken, then built")
        << QStringList{missingModule, m_notALibrary, built} << true << QStringList{};
}

void TestAudioModule::load()
{
    QFETCH(QStringList, files);
    QFETCH(bool, loads);
    QFETCH(QStringList, reason);

    const AudioModule::Loaded loaded = AudioModule::load(files);
    QCOMPARE(loaded.devices != nullptr, loads);
    QCOMPARE(loaded.problem.isEmpty(), loads);
    for (const QString &part : reason)
        QVERIFY2(loaded.problem.contains(part), qPrintable(loaded.problem));
}

void TestAudioModule::builtModule_answersForTheDevices()
{
    const AudioModule::Loaded first =
        AudioModule::load({QStringLiteral(VERSALO_AUDIO_MODULE_PATH)});
    QVERIFY2(first.devices, qPrintable(first.problem));
    // One set of devices for the process, however often the module is asked.
    QCOMPARE(AudioModule::load({QStringLiteral(VERSALO_AUDIO_MODULE_PATH)}).devices, first.devices);

    // Whatever this machine has: an answer, never a crash.
    AudioDevices &devices = *first.devices;
    if (devices.output(22050) == AudioDevices::Output::Ready) {
        const std::unique_ptr<AudioPlayback> playback = devices.play(22050);
        QVERIFY(playback);
        QVERIFY(!playback->hasFailed());
        QCOMPARE(playback->played(), 0);
    }
    int failures = 0;
    AudioRecording::Events events;
    events.failed = [&failures] { ++failures; };
    AudioDevices::Opened opened = devices.record(Microphone::sampleRate, std::move(events));
    QCOMPARE(opened.recording != nullptr, opened.problem == AudioDevices::Opened::Problem::None);
    if (opened.recording) {
        QVERIFY(opened.recording->sampleRate() > 0);
        QVERIFY(opened.recording->bytesPerFrame() > 0);
        opened.recording.reset();
    }
    // Ending a recording is not its failure.
    QCOMPARE(failures, 0);
}

void TestAudioModule::withoutModule_speakerAndMicrophoneSayWhy()
{
    const QString reason = u"no audio module at "_s + missingModule;
    QCOMPARE(AudioModule::loadProblem(), reason);

    AudioSpeaker speaker;
    if (const QString voice = EspeakSynthesis::problem(); !voice.isEmpty())
        QSKIP(qPrintable(u"no voice on this machine: "_s + voice));
    const QString unheard = u"No audio output is available (%1)."_s.arg(reason);
    QCOMPARE(speaker.problem(), unheard);
    QSignalSpy failed(&speaker, &Speaker::failed);
    QSignalSpy finished(&speaker, &Speaker::finished);
    speaker.speak(u"Nymph, in thy orisons"_s);
    QVERIFY(!speaker.isSpeaking());
    QVERIFY(failed.wait());
    QCOMPARE(failed.first().first().toString(), unheard);
    QCOMPARE(finished.size(), 0);

    Microphone microphone;
    QSignalSpy samples(&microphone, &SoundSource::samplesReady);
    QVERIFY(!microphone.start());
    QCOMPARE(microphone.errorString(), u"No microphone can be used (%1)."_s.arg(reason));
    microphone.stop();
    QCOMPARE(samples.size(), 0);
}

QTEST_GUILESS_MAIN(TestAudioModule)
#include "tst_audio_module.moc"
