#include "app/ui/main_window.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "practice/ui/practice_view.h"
#include "speech/listen_session.h"
#include "speech/rehearsal_session.h"
#include "speech/ui/rehearsal_strip.h"
#include "speech/ui/speech_controller.h"
#include "speech/ui/speech_options_section.h"
#include "widgets/object_names.h"

#include "data_home.h"
#include "numbered_lines.h"
#include "scripted_speaker.h"
#include "start_window.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

namespace {

const QString scene = u"HAMLET: Nymph, in thy orisons\nOPHELIA: Good my lord,\n"
                      u"[She gives him letters]\nHAMLET: No, not I;\nOPHELIA: My honour'd lord,\n"
                      u"HAMLET: Ha, ha! are you honest?"_s;

// The window on a data folder of its own, with the scene on screen and a scripted voice.
struct Fixture
{
    DataHome home;
    std::unique_ptr<MainWindow> window;
    ScriptedSpeaker speaker;
    QStringList messages;

    bool start()
    {
        window = startWindow(
            7, [this](const QString &message) { messages.append(message); },
            [this](MainWindow &w) { w.speech()->setSpeaker(&speaker); });
        if (!window)
            return false;
        window->loadText(u"Scene"_s, scene);
        return true;
    }
    ~Fixture()
    {
        // The sessions hold the speaker: the window goes first.
        window.reset();
    }
    void key(Qt::Key k) { QTest::keyClick(window->windowHandle(), k); }
    PracticeView *view() const { return window->practiceView(); }
    QString shown() const
    {
        QStringList lines;
        for (const ShownLine &line : view()->lines()) {
            QString text;
            for (const ShownToken &token : line.tokens)
                text += token.text;
            lines.append(text);
        }
        return lines.join(u'\n');
    }
    // Display line 0 is the blank line in front of the text.
    QString firstTextLine() const { return shown().section(u'\n', 1, 1); }
    const RehearsalRun &run() const { return window->speech()->rehearsal()->run(); }
};

} // namespace

// V and R in the running window, with a scripted voice: what is read, what is marked, which
// keys the run takes and what the view shows at each step.
class TestSpeechInWindow : public QObject
{
    Q_OBJECT

private slots:
    void listen_readsFromTheTopLineAndMarksTheLineBeingRead();
    void listen_noAudio_isSaidOnceAndNothingElseHappens();
    void rehearse_hidesRevealsMarksAndRunsTheMissedAgain();
    void rehearse_otherKeysActAsUsual();
    void rehearse_onlyDirections_nothingToRehearse();
    void speechOptions_areChosenUnderTheOptionsPanelAndKept();
};

void TestSpeechInWindow::listen_readsFromTheTopLineAndMarksTheLineBeingRead()
{
    Fixture f;
    QVERIFY(f.start());
    f.speaker.finishesByItself = false;
    f.key(Qt::Key_V);
    QVERIFY(f.window->speech()->isListening());
    QCOMPARE(f.speaker.spoken, QStringList{u"Nymph, in thy orisons"_s});
    QCOMPARE(f.view()->markedLines(), QList<int>{1});
    f.speaker.finishNow();
    QCOMPARE(f.speaker.spoken.last(), u"Good my lord,"_s);
    QCOMPARE(f.view()->markedLines(), QList<int>{2});
    // Space is still the quick reveal, and the reading goes on.
    f.key(Qt::Key_Space);
    QVERIFY(f.window->speech()->isListening());
    f.speaker.finishNow();
    // The stage direction is passed over.
    QCOMPARE(f.speaker.spoken.last(), u"No, not I;"_s);
    f.key(Qt::Key_V);
    QVERIFY(!f.window->speech()->isListening());
    QVERIFY(f.view()->markedLines().isEmpty());

    // From the top line, and Escape stops.
    f.window->loadText(u"Numbers"_s, numberedLines(u"line %1"_s, 0, 79).join(u'\n'));
    f.view()->setTopLine(40);
    f.key(Qt::Key_V);
    QCOMPARE(f.speaker.spoken.last(), u"line 39"_s);
    QCOMPARE(f.view()->markedLines(), QList<int>{40});
    f.key(Qt::Key_Escape);
    QVERIFY(!f.window->speech()->isListening());
    QVERIFY(f.window->isVisible());
    QVERIFY(f.messages.isEmpty());
}

void TestSpeechInWindow::listen_noAudio_isSaidOnceAndNothingElseHappens()
{
    Fixture f;
    QVERIFY(f.start());
    f.speaker.missingVoice = u"No audio output is available."_s;
    const QString before = f.shown();
    f.key(Qt::Key_V);
    f.key(Qt::Key_V);
    QCOMPARE(f.messages, QStringList{f.speaker.missingVoice});
    QVERIFY(f.speaker.spoken.isEmpty());
    QVERIFY(!f.window->speech()->isListening());
    QCOMPARE(f.shown(), before);
}

void TestSpeechInWindow::rehearse_hidesRevealsMarksAndRunsTheMissedAgain()
{
    Fixture f;
    QVERIFY(f.start());
    f.key(Qt::Key_R);
    QVERIFY(f.window->speech()->isRehearsing());
    QVERIFY(f.window->speech()->strip()->isVisible());
    // Show all: the gap is covered, the name stays.
    QCOMPARE(f.run().gap(), QList<int>{0});
    QVERIFY2(f.firstTextLine().startsWith(u"HAMLET: \u0003"_s), qPrintable(f.shown()));
    QVERIFY(!f.shown().contains(u"OPHELIA"_s));
    f.key(Qt::Key_Space);
    QVERIFY(f.shown().contains(u"HAMLET: Nymph, in thy orisons"_s));
    QVERIFY(!f.shown().contains(u"OPHELIA"_s));
    f.key(Qt::Key_2);
    QCOMPARE(f.run().gap(), QList<int>{1});
    // The lines before the gap stay in view; the direction is never a gap.
    QVERIFY(f.shown().contains(u"HAMLET: Nymph"_s));
    f.key(Qt::Key_1);
    QCOMPARE(f.run().gap(), QList<int>{3});
    // The quick reveal picture shows the whole text while it is held, then the step again.
    const QString step = f.shown();
    f.window->practice().startQuickReveal();
    QVERIFY(f.shown().contains(u"Ha, ha!"_s));
    f.window->practice().endQuickReveal();
    QCOMPARE(f.shown(), step);
    f.key(Qt::Key_Return);
    f.key(Qt::Key_2);
    f.key(Qt::Key_Escape);
    QCOMPARE(f.run().phase(), RehearsalRun::Phase::Finished);
    QCOMPARE(f.run().missedLines(), (QList<int>{0, 3}));
    QVERIFY(f.window->speech()->strip()->statusText().contains(u"2 missed"_s));
    // The exercise is back, with the missed lines marked.
    QVERIFY(f.shown().contains(u"My honour'd lord"_s));
    QCOMPARE(f.view()->markedLines(), (QList<int>{1, 4}));

    f.key(Qt::Key_Return);
    QCOMPARE(f.run().stepCount(), 2);
    QCOMPARE(f.run().gap(), QList<int>{0});
    f.key(Qt::Key_1);
    QCOMPARE(f.run().gap(), QList<int>{3});
    f.key(Qt::Key_1);
    QCOMPARE(f.run().phase(), RehearsalRun::Phase::Finished);
    f.key(Qt::Key_Escape);
    QVERIFY(!f.window->speech()->isRehearsing());
    QVERIFY(f.view()->markedLines().isEmpty());
    QVERIFY(f.window->isVisible());
}

void TestSpeechInWindow::rehearse_otherKeysActAsUsual()
{
    Fixture f;
    QVERIFY(f.start());
    f.key(Qt::Key_R);
    f.key(Qt::Key_F);
    QCOMPARE(f.window->practice().engine().state().activeMode(), Mode::FirstLetter);
    // Still the same step, now in the first-letter form.
    QVERIFY(f.window->speech()->isRehearsing());
    QCOMPARE(f.run().gap(), QList<int>{0});
    QVERIFY2(f.firstTextLine().startsWith(u"HAMLET: N, i t o"_s), qPrintable(f.shown()));
}

void TestSpeechInWindow::rehearse_onlyDirections_nothingToRehearse()
{
    Fixture f;
    QVERIFY(f.start());
    f.window->loadText(u"Stage"_s, u"(Night.)\n\n[Thunder]"_s);
    f.key(Qt::Key_R);
    QVERIFY(!f.window->speech()->isRehearsing());
    QCOMPARE(f.messages, QStringList{u"There is nothing to rehearse."_s});
}

void TestSpeechInWindow::speechOptions_areChosenUnderTheOptionsPanelAndKept()
{
    Fixture f;
    QVERIFY(f.start());
    auto *section = f.window->findChild<SpeechOptionsSection *>();
    QVERIFY(section);
    QVERIFY(!section->isVisible());
    f.window->openOptions();
    QTRY_VERIFY(section->isVisible());
    QCOMPARE(section->geometry().top(), f.window->optionsPanel()->geometry().bottom() + 1);
    auto *language = section->findChild<QComboBox *>(Speech::language);
    auto *voice = section->findChild<QComboBox *>(Speech::voice);
    const int german = language->findData(u"de"_s);
    QVERIFY(german >= 0);
    language->setCurrentIndex(german);
    emit language->activated(german);
    voice->setCurrentIndex(voice->count() - 1);
    emit voice->activated(voice->count() - 1);
    const SpeechOptions chosen = f.window->speech()->speechOptions();
    QCOMPARE(chosen.language, u"de"_s);
    QVERIFY(!chosen.voice.isEmpty());
    f.window->optionsPanel()->hide();
    QVERIFY(!section->isVisible());

    // The next start finds them in the preferences.
    f.window.reset();
    f.window = std::make_unique<MainWindow>();
    QCOMPARE(f.window->speech()->speechOptions(), chosen);
}

QTEST_MAIN(TestSpeechInWindow)
#include "tst_speech_in_window.moc"
