/*
 * Runs two modes over the practice view that give way to each other: reading the text aloud and
 * rehearsing it line by line. Each start copies the text into m_text and maps its lines to display
 * lines; the signals of the sessions then come back here and become marked lines, scrolling and
 * the contents of the strip. Both sessions speak through one speaker and are made together on
 * first use. A run puts its own pages into the view, so closing it puts the exercise back.
 * practiceRendered() has to follow each render, because it remakes the map or ends a mode whose
 * text is gone.
 */
#include "speech/ui/speech_controller.h"

#include "practice/display_layout.h"
#include "practice/parallel_layout.h"
#include "practice/random_source.h"
#include "practice/ui/practice_view.h"
#include "speech/audio_speaker.h"
#include "speech/listen_session.h"
#include "speech/rehearsal_page.h"
#include "speech/rehearsal_session.h"
#include "speech/speech_options.h"
#include "speech/ui/rehearsal_strip.h"

using namespace Qt::StringLiterals;

namespace {

// strip() reads these names and storeRunOptions() writes them; a changed name would leave the
// user's stored choice behind.
const QString backwardsKey = u"speech/rehearsalBackwards"_s;
const QString chunkKey = u"speech/rehearsalChunk"_s;
const QString readCueKey = u"speech/rehearsalReadCue"_s;
const QString fromTopKey = u"speech/rehearsalFromTop"_s;

// The scrambled forms of a gap are the same each time it is shown.
constexpr quint32 gapSeed = 17;

} // namespace

SpeechController::SpeechController(PracticeView *view, Practice practice,
                                   const QString &preferencesPath, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_practice(std::move(practice))
    , m_preferences(preferencesPath)
{
    // Only the options are read here; the speaker, the sessions and the strip wait until they are
    // first needed.
    m_speechOptions = SpeechOptions::load(m_preferences);
}

RehearsalStrip *SpeechController::strip()
{
    if (!m_strip) {
        m_strip = new RehearsalStrip(m_view);
        m_strip->hide();
        RehearsalOptions stored;
        stored.backwards = m_preferences.value(backwardsKey, false).toBool();
        stored.chunkSize = m_preferences.value(chunkKey, 1).toInt();
        stored.readCueAloud = m_preferences.value(readCueKey, false).toBool();
        m_strip->setOptions(stored, m_preferences.value(fromTopKey, true).toBool());
        // Connected after the stored options are in, so that filling the strip neither writes them
        // back nor starts a run.
        connect(m_strip, &RehearsalStrip::optionsChanged, this, [this] {
            storeRunOptions();
            beginRun();
        });
    }
    return m_strip;
}

SpeechController::~SpeechController()
{
    // The sessions stop their speaker, which must still be there.
    m_listen.reset();
    m_rehearsal.reset();
}

// The sessions go before the speaker they were built on, and the next ensureSessions() builds them
// on the new one. The given speaker remains the caller's; only m_ownSpeaker is owned here.
void SpeechController::setSpeaker(Speaker *speaker)
{
    m_listen.reset();
    m_rehearsal.reset();
    m_ownSpeaker.reset();
    m_speaker = speaker;
}

Speaker *SpeechController::speaker()
{
    if (!m_speaker) {
        auto voice = std::make_unique<AudioSpeaker>();
        voice->setOptions(m_speechOptions);
        m_speaker = voice.get();
        m_ownSpeaker = std::move(voice);
    }
    return m_speaker;
}

void SpeechController::setSpeechOptions(const SpeechOptions &options)
{
    m_speechOptions = options;
    options.store(m_preferences);
    // Reported directly rather than through reportOnce(), so each failed save is told.
    if (!m_preferences.save() && m_reporter)
        m_reporter(tr("The speech options could not be saved."));
    // Only a voice made by speaker() takes the options. If there is none yet, speaker() hands it
    // m_speechOptions when it makes one.
    if (auto *voice = qobject_cast<AudioSpeaker *>(m_ownSpeaker.get()))
        voice->setOptions(options);
    // A voice that could not be found before may be there now.
    m_said.clear();
}

void SpeechController::setReporter(std::function<void(const QString &)> reporter)
{
    m_reporter = std::move(reporter);
}

void SpeechController::ensureSessions()
{
    // The two sessions are made and dropped together, so m_listen answers for both.
    if (m_listen)
        return;
    Speaker *voice = speaker();
    m_listen = std::make_unique<ListenSession>(voice);
    connect(m_listen.get(), &ListenSession::lineStarted, this, &SpeechController::showListenLine);
    connect(m_listen.get(), &ListenSession::ended, this, [this] {
        if (m_view)
            m_view->setMarkedLines({});
    });
    connect(m_listen.get(), &ListenSession::failed, this, &SpeechController::reportOnce);
    m_rehearsal = std::make_unique<RehearsalSession>(voice);
    connect(m_rehearsal.get(), &RehearsalSession::changed, this, &SpeechController::showRehearsal);
    // A failing voice does not end the run: the strip notes the silence and, while the run is
    // going, shows its step again.
    connect(m_rehearsal.get(), &RehearsalSession::speechFailed, this, [this](const QString &why) {
        strip()->showNote(tr("silent: %1").arg(why));
        if (m_rehearsal->isRunning())
            strip()->showStep(m_rehearsal->run());
    });
    // The session reports bare line numbers; m_text says which text they belong to.
    connect(m_rehearsal.get(), &RehearsalSession::lineMarked, this,
            [this](int line, bool known) { emit lineMarked(m_text, line, known); });
}

// Splits the copy in m_text, not the panel's current text, so m_text must be set before this is
// called.
QStringList SpeechController::textLines() const
{
    QStringList lines;
    DisplayLayout::forEachParagraph(m_text,
                                    [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

// The view scrolls by display lines while the sessions count text lines, so m_lineMap must fit
// what is on display.
int SpeechController::topTextLine() const
{
    return m_lineMap.lineOfDisplayLine(m_view ? m_view->topLine() : 0);
}

bool SpeechController::isListening() const
{
    return m_listen && m_listen->isActive();
}

// The visible strip is what counts as a run here, which includes a finished run whose result is
// still shown. m_strip is tested itself because strip() would create one.
bool SpeechController::isRehearsing() const
{
    return m_strip && m_strip->isVisible();
}

void SpeechController::reportOnce(const QString &message)
{
    if (message.isEmpty() || m_said.contains(message))
        return;
    // Remembered until the speech options change, so a voice that fails on line after line is
    // reported once.
    m_said.insert(message);
    if (m_reporter)
        m_reporter(message);
}

// --- listening ---------------------------------------------------------------------------------

void SpeechController::toggleListen()
{
    ensureSessions();
    if (m_listen->isActive()) {
        m_listen->stop();
        return;
    }
    // The run is closed before the lines are taken, because its page fills the view and
    // topTextLine() needs the exercise's own lines.
    if (isRehearsing())
        closeRehearsal();
    m_text = m_practice.text();
    m_lineMap = LineMap(m_text, m_practice.displayLines());
    if (!m_listen->start(textLines(), topTextLine()))
        reportOnce(m_listen->problem());
}

void SpeechController::showListenLine(int line)
{
    if (!m_view)
        return;
    const QList<int> marked = m_lineMap.displayLinesOf(line);
    m_view->setMarkedLines(marked);
    if (marked.isEmpty())
        return;
    const int top = m_view->topLine();
    // Scrolls only when part of the line is out of view. With top 10 and 8 lines fitting, 10 to 17
    // are visible; a line on 17 and 18 fails the test, as 18 >= 18, and 17 becomes the top.
    if (marked.first() < top || marked.last() >= top + m_view->linesThatFit())
        m_view->setTopLine(marked.first());
}

// --- line runs ---------------------------------------------------------------------------------

void SpeechController::startRehearsal()
{
    ensureSessions();
    if (m_listen->isActive())
        m_listen->stop();
    m_text = m_practice.text();
    m_lineMap = LineMap(m_text, m_practice.displayLines());
    m_rehearsal->setText(textLines());
    strip()->setRoles(m_rehearsal->script().roles());
    // Needs the new m_lineMap, and must come before beginRun(), which reads it and replaces the
    // lines in the view.
    m_runTopLine = topTextLine();
    beginRun();
}

void SpeechController::beginRun()
{
    // The strip can be asked for, and its options changed, before there is a session.
    if (!m_rehearsal)
        return;
    strip()->showNote(QString());
    if (!m_rehearsal->start(strip()->options(m_runTopLine))) {
        // Read before hide(), since isRehearsing() goes by the strip's visibility. The exercise
        // needs putting back only if an earlier run had its page in the view.
        const bool wasShown = isRehearsing();
        strip()->hide();
        if (wasShown)
            restorePractice();
        if (m_reporter)
            m_reporter(tr("There is nothing to rehearse."));
        return;
    }
    strip()->pin();
    strip()->show();
    // Must follow show(): showRehearsal() does nothing while the strip is hidden.
    showRehearsal();
}

void SpeechController::closeRehearsal()
{
    if (!m_rehearsal || !isRehearsing())
        return;
    // Hidden first, so that a change signalled during close() no longer draws a page.
    strip()->hide();
    m_rehearsal->close();
    restorePractice();
}

void SpeechController::restorePractice()
{
    // At the end of a run the strip is still visible. Without the flag, a render reported by
    // restore() would lead through practiceRendered() and showRehearsal() back to here, over and
    // over.
    m_restoring = true;
    m_practice.restore();
    m_restoring = false;
    if (m_view)
        m_view->setMarkedLines({});
}

void SpeechController::showRehearsal()
{
    if (!m_view || !isRehearsing())
        return;
    const RehearsalRun &run = m_rehearsal->run();
    if (run.isEmpty())
        return;
    if (run.phase() == RehearsalRun::Phase::Finished) {
        restorePractice();
        // Mapped again after the restore, so that the marks and numbers refer to the exercise's
        // lines and not to a page of the run.
        m_lineMap = LineMap(m_text, m_practice.displayLines());
        QList<int> marked;
        QList<int> numbers;
        for (int line : run.missedLines()) {
            marked.append(m_lineMap.displayLinesOf(line));
            numbers.append(m_lineMap.firstDisplayLine(line) + 1);
        }
        m_view->setMarkedLines(marked);
        strip()->showEnd(run, numbers);
        return;
    }
    // Made anew for each page; a source kept between calls would scramble the same gap differently
    // at each redraw.
    SeededRandomSource random(gapSeed);
    const RehearsalPage page = RehearsalPage::build(m_rehearsal->lines(), m_rehearsal->script(),
                                                    run, m_practice.state(), random);
    const QString pageText = page.lines.join(u'\n');
    const QStringList display =
        ParallelLayout::wrapDisplayLines(pageText, m_view->font(), m_view->textWidth());
    m_view->setPlainLines(display);
    // The gap is given in lines of the page, which wrap on their own, so m_lineMap does not apply
    // to them.
    const LineMap pageMap(pageText, display);
    QList<int> marked;
    for (int line : page.gap)
        marked.append(pageMap.displayLinesOf(line));
    m_view->setMarkedLines(marked);
    // The gap sits above the strip, with the lines before it in view.
    const int room =
        qMax(1, m_view->linesThatFit() - (RehearsalStrip::stripHeight + m_view->lineHeight() - 1) /
                                             qMax(1, m_view->lineHeight()));
    m_view->setTopLine(marked.isEmpty() ? 0 : qMax(0, marked.last() - room + 1));
    strip()->showStep(run);
}

void SpeechController::storeRunOptions()
{
    const RehearsalOptions options = strip()->options(0);
    m_preferences.setValue(backwardsKey, options.backwards);
    m_preferences.setValue(chunkKey, options.chunkSize);
    m_preferences.setValue(readCueKey, options.readCueAloud);
    m_preferences.setValue(fromTopKey, strip()->fromTopLine());
    m_preferences.save();
}

bool SpeechController::takeKey(int key)
{
    if (isRehearsing()) {
        const std::optional<RehearsalRun::Key> runKey = RehearsalRun::keyFor(key);
        // Keys that mean nothing to a run are left to the caller.
        if (!runKey)
            return false;
        if (m_rehearsal->isRunning()) {
            m_rehearsal->press(*runKey);
            return true;
        }
        // The end of a run: Enter (or Space) runs the missed lines again, Escape closes.
        if (*runKey == RehearsalRun::Key::End)
            closeRehearsal();
        else if (*runKey == RehearsalRun::Key::Reveal)
            m_rehearsal->startOverMissed();
        // The remaining run keys do nothing at the end but are still taken, so they do not reach
        // the exercise.
        return true;
    }
    if (isListening() && key == Qt::Key_Escape) {
        m_listen->stop();
        return true;
    }
    return false;
}

void SpeechController::practiceRendered()
{
    if (m_restoring)
        return;
    if ((isRehearsing() || isListening()) && m_practice.text() != m_text) {
        // Another text came on screen: what ran over the old one ends.
        if (isListening())
            m_listen->stop();
        // Unlike closeRehearsal(), nothing is restored: the new text is already in the view.
        if (isRehearsing()) {
            strip()->hide();
            m_rehearsal->close();
        }
        return;
    }
    // Only a run or a reading follows the lines; each start maps them anew.
    if (!isRehearsing() && !isListening())
        return;
    // The same text can be laid out in different display lines, so the map is remade before the
    // page or the mark is drawn again.
    m_lineMap = LineMap(m_text, m_practice.displayLines());
    if (isRehearsing())
        showRehearsal();
    else
        showListenLine(m_listen->currentLine());
}
