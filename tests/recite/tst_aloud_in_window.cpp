// Reciting aloud in the running window, with a recording played through the live path in place
// of the microphone: what the strip and the view show while listening, how it ends, and what
// each fault says.

#include "../support/spoken_recitations.h"

#include "app/ui/main_window.h"
#include "practice/ui/practice_view.h"
#include "recite/ui/aloud_controller.h"
#include "recite/ui/aloud_strip.h"
#include "recite/ui/recitation_result_view.h"
#include "recite/ui/recite_controller.h"
#include "speech/recognition_model.h"
#include "speech/sound_file_reader.h"
#include "speech/sound_source.h"

#include "background_wait.h"
#include "data_home.h"
#include "start_window.h"

#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The lines have 7, 5, 7 and 5 words, 24 in all; the lower bounds on right words in the tests
// leave room for a few misheard ones.
const QString poem = u"The sun was shining on the sea,\n"
                     "Shining with all his might:\n"
                     "He did his very best to make\n"
                     "The billows smooth and bright."_s;

// A recording played a tenth of a second at a time, faster than real time; it can hold at a
// sample, fail at one, or refuse to start as a missing microphone does.
class RecordingSource final : public SoundSource
{
public:
    std::vector<qint16> samples;
    size_t position = 0;
    // SIZE_MAX stands for no hold, and likewise for no failure below. Both are compared at the
    // start of a chunk of 1600 samples, so a hold at 24100 takes effect at 25600.
    size_t holdAt = SIZE_MAX;
    size_t failAt = SIZE_MAX;
    bool missing = false;

    // The timer needs a running event loop, so sound flows while a test waits, as in QTRY_VERIFY
    // or QSignalSpy::wait, and not between two plain statements.
    RecordingSource()
    {
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &RecordingSource::play);
    }
    // A refusal is reported by the return value alone, without the failed signal; the reason is
    // then in errorString().
    bool start() override
    {
        if (missing)
            return false;
        m_timer.start();
        return true;
    }
    void stop() override { m_timer.stop(); }
    QString errorString() const override { return u"No microphone was found."_s; }
    bool holding() const { return position >= holdAt; }
    void resume()
    {
        // The hold has to be lifted, or the next tick would return at once again.
        holdAt = SIZE_MAX;
        m_timer.start();
    }

private:
    void play()
    {
        if (position >= failAt) {
            // Stopped before the signal goes out, since position stays past failAt and a further
            // tick would report the same failure again.
            stop();
            emit failed(u"The microphone was disconnected."_s);
            return;
        }
        // A hold sends nothing at all, not silence, so it adds no pause to what has been heard,
        // and the recitation stays open while a test looks at it.
        if (position >= holdAt)
            return;
        // After the recording, silence as a quiet room gives it.
        QList<qint16> chunk(1600, 0);
        // Samples past the end keep their zeros. With 4000 samples, the third chunk starts at 3200
        // and holds 800 of them followed by 800 zeros.
        for (qsizetype i = 0; i < chunk.size() && position + size_t(i) < samples.size(); ++i)
            chunk[i] = samples[position + size_t(i)];
        // The position moves on by a whole chunk even after the recording has ended, so silence
        // keeps coming until stop() or a hold.
        position += size_t(chunk.size());
        emit samplesReady(chunk);
    }

    QTimer m_timer;
};

// A running window fed by a RecordingSource. start() must have succeeded before the other helpers
// are used, as they go through the window pointer. Members are destroyed in reverse order, which
// would take the source before the window, hence the destructor.
struct Fixture
{
    DataHome home;
    std::unique_ptr<MainWindow> window;
    RecordingSource source;
    QStringList messages;

    bool start(const std::vector<qint16> &recording)
    {
        source.samples = recording;
        // The callbacks capture this, so the fixture must stay in place while the window lives.
        // Messages are collected in a list, where the tests can count and read them.
        window = startWindow(
            std::nullopt, [this](const QString &message) { messages.append(message); },
            [this](MainWindow &w) {
                w.aloud()->setSoundSource(&source);
                w.resize(760, 420);
            });
        if (!window)
            return false;
        window->loadText(u"The walrus"_s, poem);
        return true;
    }
    ~Fixture()
    {
        // The controller holds the source: the window goes first.
        window.reset();
    }
    void key(Qt::Key k) { QTest::keyClick(window->windowHandle(), k); }
    AloudController *aloud() const { return window->aloud(); }
    RecitationResultView *resultView() const { return window->recite()->resultView(); }
    // Saves a picture when the environment variable names a folder, and otherwise does nothing.
    // The result of save is ignored, so a picture that cannot be written does not fail a test.
    void shoot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("VERSALO_ALOUD_SHOTS");
        if (!folder.isEmpty())
            window->grab().save(folder + u'/' + name);
    }
};

// Gives an empty vector when the speech cannot be made or the file cannot be opened, which the
// caller has to check.
std::vector<qint16> spoken(const QString &text, QTemporaryDir &dir)
{
    const QString wav = dir.filePath(u"spoken.wav"_s);
    SoundFileReader reader;
    std::vector<qint16> samples;
    if (SpokenRecitations::speak(text, {u"en-us"_s, 150}, wav) && reader.open(wav)) {
        // The body is empty because the reading is done in the condition: samples gathers the
        // sound until read returns false.
        while (reader.read(samples)) {
        }
    }
    return samples;
}

} // namespace

class TestAloudInWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recitation_followsTheVoiceAndEndsInTheResult();
    void escape_endsAndChecksWhatWasHeard();
    void faults_sayWhatHappened_data();
    void faults_sayWhatHappened();
    void recording_isCheckedWithItsResult();
    void longRecording_showsProgressAndCancels();

private:
    QTemporaryDir m_dir;
    // Made once in initTestCase, as speaking takes time; each fixture plays its own copy.
    std::vector<qint16> m_recitation;
};

void TestAloudInWindow::initTestCase()
{
    // A skip in initTestCase skips the whole class, so the tests below can count on the model.
    if (!RecognitionModel(RecognitionModel::defaultFolder()).isValid())
        QSKIP("The US English speech model is not installed");
    m_recitation = spoken(poem, m_dir);
    QVERIFY(!m_recitation.empty());
}

void TestAloudInWindow::recitation_followsTheVoiceAndEndsInTheResult()
{
    Fixture f;
    QVERIFY(f.start(m_recitation));
    // Set before the key press, which starts the sound.
    f.source.holdAt = m_recitation.size() / 2;
    f.key(Qt::Key_U);
    QVERIFY(f.aloud()->isListening());
    QVERIFY(f.aloud()->strip()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(f.source.holding(), BackgroundWait::boundMs);
    // Half-way: the words heard so far along the foot, a middle line marked.
    QTRY_VERIFY_WITH_TIMEOUT(f.aloud()->strip()->heardText().contains(u"shining with all"_s),
                             BackgroundWait::boundMs);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->practiceView()->markedLines().isEmpty(),
                             BackgroundWait::boundMs);
    const int marked = f.window->practiceView()->markedLines().first();
    // Half of the poem's words end with its second line, 7 + 5 of 24, so the voice may be on that
    // line or already on the next.
    QVERIFY2(marked == 2 || marked == 3, qPrintable(QString::number(marked)));
    f.shoot(u"aloud_live.png"_s);

    // The rest, then a pause after the last line ends it.
    f.source.resume();
    QTRY_VERIFY_WITH_TIMEOUT(f.resultView()->isVisible(), BackgroundWait::boundMs);
    QVERIFY(!f.aloud()->isListening());
    QVERIFY(!f.aloud()->strip()->isVisible());
    QVERIFY(f.window->practiceView()->markedLines().isEmpty());
    const RecitationResult &result = f.resultView()->result();
    QCOMPARE(result.style, ReciteStyle::Aloud);
    QVERIFY(result.count(WordOutcome::Right) >= 22);
    QVERIFY(f.messages.isEmpty());
    f.shoot(u"aloud_result.png"_s);
}

void TestAloudInWindow::escape_endsAndChecksWhatWasHeard()
{
    Fixture f;
    QVERIFY(f.start(m_recitation));
    f.source.holdAt = m_recitation.size() / 2;
    f.key(Qt::Key_U);
    QTRY_VERIFY_WITH_TIMEOUT(f.source.holding(), BackgroundWait::boundMs);
    f.key(Qt::Key_Escape);
    // Checked without waiting: Escape has to end the listening at once, while the result may take
    // longer to appear.
    QVERIFY(!f.aloud()->isListening());
    QTRY_VERIFY_WITH_TIMEOUT(f.resultView()->isVisible(), BackgroundWait::boundMs);
    const RecitationResult &result = f.resultView()->result();
    QVERIFY(result.lines.at(0).right > 0);
    // The hold came half-way, so the last line was never played and has to count as missed.
    QVERIFY(result.lines.at(3).missed());
    f.shoot(u"aloud_result_stopped_half_way.png"_s);
}

void TestAloudInWindow::faults_sayWhatHappened_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no microphone") << 0 << u"No microphone"_s;
    QTest::newRow("microphone disconnected") << 1 << u"disconnected"_s;
    QTest::newRow("silence only") << 2 << u"No speech was heard"_s;
}

void TestAloudInWindow::faults_sayWhatHappened()
{
    QFETCH(int, fault);
    QFETCH(QString, message);
    Fixture f;
    // Two seconds of zeros at 16000 samples a second. The hold set below is reached after 20
    // chunks, when all of it has been delivered.
    QVERIFY(f.start(fault == 2 ? std::vector<qint16>(16000 * 2, 0) : m_recitation));
    f.source.missing = fault == 0;
    if (fault == 1)
        f.source.failAt = m_recitation.size() / 2;
    if (fault == 2)
        f.source.holdAt = 16000 * 2;
    f.key(Qt::Key_U);
    if (fault == 2) {
        QTRY_VERIFY_WITH_TIMEOUT(f.source.holding(), BackgroundWait::boundMs);
        // The key that started the listening also ends it. The test ends it by hand because the
        // held source sends no further silence.
        f.key(Qt::Key_U);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!f.messages.isEmpty(), BackgroundWait::boundMs);
    QVERIFY2(f.messages.first().contains(message), qPrintable(f.messages.first()));
    QVERIFY(!f.aloud()->isListening());
    QVERIFY(!f.aloud()->strip()->isVisible());
    // What was said before the microphone went is kept and checked.
    QCOMPARE(f.resultView()->isVisible(), fault == 1);
}

void TestAloudInWindow::recording_isCheckedWithItsResult()
{
    Fixture f;
    QVERIFY(f.start({}));
    const QString wav = m_dir.filePath(u"file.wav"_s);
    QVERIFY(SpokenRecitations::speak(poem, {u"en-us+f3"_s, 170}, wav));
    // The spy is set up before the check starts, so that it is connected when the signal comes. It
    // serves both checks, as wait() looks for a new signal each time.
    QSignalSpy done(f.aloud(), &AloudController::recordingDone);
    f.aloud()->checkRecording(wav);
    QVERIFY(done.wait(BackgroundWait::boundMs));
    QVERIFY(f.resultView()->isVisible());
    QVERIFY(f.resultView()->result().count(WordOutcome::Right) >= 20);

    // Not sound at all: said, nothing shown.
    const QString text = m_dir.filePath(u"poem.wav"_s);
    // Text under a .wav name, so the refusal has to come from the content and not from the file's
    // ending.
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(poem.toUtf8());
    file.close();
    f.aloud()->checkRecording(text);
    QVERIFY(done.wait(BackgroundWait::boundMs));
    // Exactly one message also shows that the good recording before it gave none.
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(u"not a WAV, FLAC or Ogg"_s));
}

void TestAloudInWindow::longRecording_showsProgressAndCancels()
{
    Fixture f;
    QVERIFY(f.start({}));
    // The poem said over and over for ten minutes: long enough to be cancelled part-way.
    const QString once = m_dir.filePath(u"once.wav"_s);
    const QString wav = m_dir.filePath(u"long.wav"_s);
    QVERIFY(SpokenRecitations::speak(poem, {u"en-us"_s, 150}, once));
    QProcess sox;
    // sox plays the file once and then repeats it 60 times, so the result is 61 times as long.
    sox.start(u"sox"_s, {once, wav, u"repeat"_s, u"60"_s});
    if (!sox.waitForFinished(60000) || sox.exitCode() != 0)
        QSKIP("sox is not installed");
    QSignalSpy done(f.aloud(), &AloudController::recordingDone);
    f.aloud()->checkRecording(wav);
    QProgressDialog *progress = nullptr;
    // The dialog may not exist yet, so it is looked up anew on each try.
    QTRY_VERIFY((progress = f.window->findChild<QProgressDialog *>()) && progress->isVisible());
    // Waiting for some progress makes sure that the cancel comes in the middle of the work and not
    // before it.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, BackgroundWait::boundMs);
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // recordingDone has to come after a cancel too, but with no message and no result.
    QVERIFY(done.wait(BackgroundWait::boundMs));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(u'|')));
    QVERIFY(!f.resultView()->isVisible());
    // Nothing is left running: a new recitation can start.
    f.key(Qt::Key_U);
    QVERIFY(f.aloud()->isListening());
}

QTEST_MAIN(TestAloudInWindow)
#include "tst_aloud_in_window.moc"
