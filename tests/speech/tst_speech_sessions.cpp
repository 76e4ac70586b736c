/*
 * Runs ListenSession and RehearsalSession against a ScriptedSpeaker, which records the texts it is
 * given and can be set to lack a voice, to hold back the end of an utterance or to break off at a
 * chosen one. Speech moves on through the event loop, so the tests wait with QTRY_COMPARE or
 * qWait() before they look at the record. Signal spies count what the sessions report. The speaker
 * is declared before the session that points to it and so outlives it.
 */
#include "speech/listen_session.h"
#include "speech/rehearsal_session.h"

#include "scripted_speaker.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tests name these lines by index from 0: 0 and 3 are directions and 5 is blank, so the spoken
// ones are 1, 2, 4, 6 and 7.
const QStringList scene = (u"(Elsinore.)\nHAMLET: Nymph, in thy orisons\nOPHELIA: Good my lord,\n"
                           u"[She gives him letters]\nHAMLET: (aside) No, not I;\n\n"
                           u"OPHELIA: My honour'd lord,\nHAMLET: Ha, ha!"_s)
                              .split(u'\n');

// A spy is a list of argument lists, one for each emission; the signal has to carry the line
// number as its first argument.
QList<int> lineNumbers(const QSignalSpy &spy)
{
    QList<int> lines;
    for (const QList<QVariant> &call : spy)
        lines.append(call.at(0).toInt());
    return lines;
}

} // namespace

// Listening and rehearsing with a scripted speaker: which lines are spoken, in which order,
// and what happens when the voice is missing or breaks off.
class TestSpeechSessions : public QObject
{
    Q_OBJECT

private slots:
    void listen_readsEachSpokenLineFromTheTopLine();
    void listen_stopEndsAtOnce();
    void listen_noVoice_saysWhyAndSpeaksNothing();
    void listen_voiceBreaksOff_endsAndSaysSo();
    void rehearse_readsTheCuesOfARole();
    void rehearse_cueOff_speaksNothing();
    void rehearse_voiceBreaksOff_runGoesOnSilentlyAndSaysSoOnce();
    void rehearse_marksAreReportedAndMissedLinesRunAgain();
};

void TestSpeechSessions::listen_readsEachSpokenLineFromTheTopLine()
{
    ScriptedSpeaker speaker;
    ListenSession listen(&speaker);
    QSignalSpy lines(&listen, &ListenSession::lineStarted);
    QSignalSpy ended(&listen, &ListenSession::ended);
    QVERIFY(listen.start(scene, 2));
    QCOMPARE(listen.currentLine(), 2);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(lineNumbers(lines), (QList<int>{2, 4, 6, 7}));
    QCOMPARE(speaker.spoken, (QStringList{u"Good my lord,"_s, u"No, not I;"_s,
                                          u"My honour'd lord,"_s, u"Ha, ha!"_s}));
    QVERIFY(!listen.isActive());
}

void TestSpeechSessions::listen_stopEndsAtOnce()
{
    ScriptedSpeaker speaker;
    // Keeps the first utterance open, so that stop() falls in the middle of it.
    speaker.finishesByItself = false;
    ListenSession listen(&speaker);
    QSignalSpy ended(&listen, &ListenSession::ended);
    QVERIFY(listen.start(scene, 0));
    QCOMPARE(listen.currentLine(), 1);
    listen.stop();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!speaker.isSpeaking());
    // An end that arrives after stop() must not set off the next line: the record stays at one
    // text.
    speaker.finishNow();
    QCOMPARE(speaker.spoken.size(), 1);
}

void TestSpeechSessions::listen_noVoice_saysWhyAndSpeaksNothing()
{
    ScriptedSpeaker speaker;
    speaker.missingVoice = u"No audio output is available."_s;
    ListenSession listen(&speaker);
    QVERIFY(!listen.start(scene, 0));
    QCOMPARE(listen.problem(), speaker.missingVoice);
    QVERIFY(speaker.spoken.isEmpty());

    ScriptedSpeaker working;
    ListenSession nothing(&working);
    // Splits into a blank, a direction and a blank. The voice works here, yet start() refuses
    // because there is nothing to say, and gives a reason.
    QVERIFY(!nothing.start(u"\n(Exit.)\n"_s.split(u'\n'), 0));
    QVERIFY(!nothing.problem().isEmpty());
}

void TestSpeechSessions::listen_voiceBreaksOff_endsAndSaysSo()
{
    ScriptedSpeaker speaker;
    // Counted from 0, so the second utterance breaks off; it is still recorded, hence two spoken
    // texts.
    speaker.failAt = 1;
    ListenSession listen(&speaker);
    QSignalSpy failed(&listen, &ListenSession::failed);
    QSignalSpy ended(&listen, &ListenSession::ended);
    QVERIFY(listen.start(scene, 0));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(speaker.spoken.size(), 2);
}

void TestSpeechSessions::rehearse_readsTheCuesOfARole()
{
    ScriptedSpeaker speaker;
    RehearsalSession session(&speaker);
    session.setText(scene);
    QVERIFY(session.script().isScript());
    RehearsalOptions options;
    options.role = 0; // Hamlet
    options.readCueAloud = true;
    QVERIFY(session.start(options));
    // Nothing of others comes before Hamlet's first line but a direction: nothing is said.
    QCOMPARE(session.run().gap(), QList<int>{1});
    QTest::qWait(1);
    QVERIFY(speaker.spoken.isEmpty());
    session.press(RehearsalRun::Key::Known);
    QTRY_COMPARE(speaker.spoken, QStringList{u"Good my lord,"_s});
    session.press(RehearsalRun::Key::Reveal);
    session.press(RehearsalRun::Key::Missed);
    QCOMPARE(session.run().gap(), QList<int>{7});
    QTRY_COMPARE(speaker.spoken, (QStringList{u"Good my lord,"_s, u"My honour'd lord,"_s}));
}

void TestSpeechSessions::rehearse_cueOff_speaksNothing()
{
    ScriptedSpeaker speaker;
    RehearsalSession session(&speaker);
    session.setText(scene);
    // Default options must leave reading aloud off. The loop below ends because Known alone,
    // without Reveal, carries the run forward to its end.
    QVERIFY(session.start({}));
    while (session.isRunning())
        session.press(RehearsalRun::Key::Known);
    QTest::qWait(1);
    QVERIFY(speaker.spoken.isEmpty());
}

void TestSpeechSessions::rehearse_voiceBreaksOff_runGoesOnSilentlyAndSaysSoOnce()
{
    ScriptedSpeaker speaker;
    speaker.failAt = 0;
    RehearsalSession session(&speaker);
    QSignalSpy failed(&session, &RehearsalSession::speechFailed);
    session.setText(u"a\nb\nc\nd"_s.split(u'\n'));
    RehearsalOptions options;
    options.readCueAloud = true;
    QVERIFY(session.start(options));
    session.press(RehearsalRun::Key::Known);
    // The failure comes through the event loop, so it has to be awaited before the next press; the
    // later cues "b" and "c" are then not asked for.
    QTRY_COMPARE(failed.count(), 1);
    session.press(RehearsalRun::Key::Known);
    session.press(RehearsalRun::Key::Known);
    QTest::qWait(1);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(speaker.spoken, QStringList{u"a"_s});
    QCOMPARE(session.run().stepIndex(), 3);

    // No voice from the start: said once, and the run is silent.
    ScriptedSpeaker mute;
    mute.missingVoice = u"No voice is available."_s;
    RehearsalSession silent(&mute);
    QSignalSpy told(&silent, &RehearsalSession::speechFailed);
    silent.setText(u"a\nb\nc"_s.split(u'\n'));
    // A missing voice does not stop a rehearsal from starting, unlike ListenSession, whose start()
    // returns false.
    QVERIFY(silent.start(options));
    silent.press(RehearsalRun::Key::Known);
    silent.press(RehearsalRun::Key::Known);
    QCOMPARE(told.count(), 1);
    QVERIFY(mute.spoken.isEmpty());
}

void TestSpeechSessions::rehearse_marksAreReportedAndMissedLinesRunAgain()
{
    ScriptedSpeaker speaker;
    RehearsalSession session(&speaker);
    QSignalSpy marked(&session, &RehearsalSession::lineMarked);
    session.setText(u"a\nb\nc\nd"_s.split(u'\n'));
    QVERIFY(!session.startOverMissed());
    RehearsalOptions options;
    options.chunkSize = 2;
    QVERIFY(session.start(options));
    // With chunks of two, one press marks two lines: Missed gives 0 and 1 as false, Known gives 2
    // and 3 as true, four signals in all. Only the first chunk is left to repeat, hence the single
    // step.
    session.press(RehearsalRun::Key::Missed);
    session.press(RehearsalRun::Key::Reveal);
    session.press(RehearsalRun::Key::Known);
    QVERIFY(!session.isRunning());
    QCOMPARE(marked.count(), 4);
    QCOMPARE(marked.at(0), (QList<QVariant>{0, false}));
    QCOMPARE(marked.at(3), (QList<QVariant>{3, true}));
    QVERIFY(session.startOverMissed());
    QCOMPARE(session.run().gap(), (QList<int>{0, 1}));
    QCOMPARE(session.run().stepCount(), 1);
    session.close();
    QVERIFY(session.run().isEmpty());
}

QTEST_MAIN(TestSpeechSessions)
#include "tst_speech_sessions.moc"
