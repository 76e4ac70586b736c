/*
 * Runs a recitation aloud, live from a sound source or from a recording, and hands the checked
 * result to the host. Live, start() prepares a session, feed() passes it the samples, and a timer
 * has refresh() update the strip and the marked line until finish() collects the result. A
 * recording is checked on a worker thread, which reports back through queued calls. m_session and
 * m_worker show which of the two is running, and neither starts while one is set. Both end in
 * deliver().
 */
#include "recite/ui/aloud_controller.h"

#include "practice/ui/practice_view.h"
#include "recite/aloud_recitation.h"
#include "recite/aloud_session.h"
#include "recite/ui/aloud_strip.h"
#include "speech/microphone.h"

#include <QFileDialog>
#include <QProgressDialog>
#include <QThread>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How often the words heard and the marked line follow the voice.
constexpr int refreshMilliseconds = 250;
// Steps of the progress bar.
constexpr int progressSteps = 1000;
constexpr int wholeText = std::numeric_limits<int>::max();

} // namespace

AloudController::AloudController(PracticeView *view, AloudHost host, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_host(std::move(host))
{
    m_strip = new AloudStrip(view);
    m_strip->hide();
    connect(m_strip, &AloudStrip::stopRequested, this, &AloudController::finish);
    m_refresh.setInterval(refreshMilliseconds);
    connect(&m_refresh, &QTimer::timeout, this, &AloudController::refresh);
}

AloudController::~AloudController()
{
    if (m_source)
        m_source->stop();
    // The worker reads m_cancel and posts to `this`, so it must have ended before the members go.
    // The flag is set first to let it stop early; wait() then blocks until it has.
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
    }
}

// Replaces the microphone that start() would otherwise create; ownership is not taken here.
void AloudController::setSoundSource(SoundSource *source)
{
    m_source = source;
}

bool AloudController::isListening() const
{
    return m_session != nullptr;
}

bool AloudController::takeKey(int key)
{
    // Returning false leaves the key to the caller, so Escape and U keep their other uses while
    // nothing is being recited.
    if (!isListening() || (key != Qt::Key_Escape && key != Qt::Key_U))
        return false;
    finish();
    return true;
}

void AloudController::toggle()
{
    if (isListening())
        finish();
    else
        start();
}

void AloudController::start()
{
    if (isListening() || m_worker)
        return;
    m_text = m_host.text();
    auto session = std::make_unique<AloudSession>(m_text, 0, wholeText);
    // The session stays local until it is prepared, so a failure here leaves isListening() false
    // and nothing on screen.
    if (!session->prepare(m_host.modelFolder())) {
        m_host.report(session->errorString());
        return;
    }
    if (!m_source)
        m_source = new Microphone(this);
    // start() runs once per recitation, often on the same source; without UniqueConnection a
    // second recitation would be fed each block of samples twice.
    connect(m_source, &SoundSource::samplesReady, this, &AloudController::feed,
            Qt::UniqueConnection);
    connect(m_source, &SoundSource::failed, this, &AloudController::sourceFailed,
            Qt::UniqueConnection);
    session->start();
    // Set before the source starts, because feed() drops samples while there is no session. If the
    // source fails to start, the session is taken back.
    m_session = std::move(session);
    if (!m_source->start()) {
        m_session.reset();
        m_host.report(m_source->errorString());
        return;
    }
    m_lineMap = LineMap(m_text, m_host.displayLines());
    // -2 equals no line that is ever shown, so showLine(0) below is not skipped as unchanged.
    m_shownLine = -2;
    m_strip->showListening(0);
    m_strip->showHeard({});
    m_strip->pin();
    m_strip->show();
    showLine(0);
    m_refresh.start();
}

void AloudController::feed(const QList<qint16> &samples)
{
    if (m_session)
        m_session->feed(samples);
}

void AloudController::refresh()
{
    if (!m_session)
        return;
    m_session->update();
    m_strip->showListening(m_session->seconds());
    m_strip->showHeard(m_session->heardWords());
    showLine(std::max(0, m_session->currentLine()));
    // Has to come last: finish() empties m_session, which the lines above use.
    if (m_session->isFinished())
        finish();
}

void AloudController::showLine(int line)
{
    if (!m_view || line == m_shownLine)
        return;
    m_shownLine = line;
    const QList<int> marked = m_lineMap.displayLinesOf(line);
    m_view->setMarkedLines(marked);
    if (marked.isEmpty())
        return;
    // Keep the line being said on screen, with the strip below it.
    const int top = m_view->topLine();
    const int fit = std::max(1, m_view->linesThatFit() - 2);
    if (marked.first() < top || marked.last() >= top + fit)
        m_view->setTopLine(std::max(0, marked.first() - 1));
}

void AloudController::endListening()
{
    m_refresh.stop();
    if (m_source)
        m_source->stop();
    m_strip->hide();
    if (m_view)
        m_view->setMarkedLines({});
}

void AloudController::finish()
{
    if (!m_session)
        return;
    endListening();
    // Moving the session out makes isListening() false before the final check, so a further call
    // to finish() returns at the top. The local keeps the session alive until its seconds are read
    // below.
    const std::unique_ptr<AloudSession> session = std::move(m_session);
    QString error;
    std::optional<RecitationResult> result = session->finish(&error);
    if (!result) {
        m_host.report(error);
        return;
    }
    // 12.3456 seconds become 12346 milliseconds, rounded to the nearest.
    result->timeTaken = std::chrono::milliseconds(std::lround(session->seconds() * 1000));
    deliver(m_text, *result);
}

void AloudController::sourceFailed(const QString &message)
{
    if (!m_session)
        return;
    // What was said before the microphone went is still checked.
    m_host.report(message);
    finish();
}

// Shared end of live and recorded recitations: when none of the text was heard, the host gets a
// message in place of a result.
void AloudController::deliver(const QString &text, const RecitationResult &result)
{
    if (AloudRecitation::heardNoneOfTheText(result)) {
        m_host.report(AloudRecitation::noneOfTheTextMessage());
        return;
    }
    m_host.showResult(text, result);
}

void AloudController::reciteFromRecording()
{
    if (isListening() || m_worker)
        return;
    const QString path = QFileDialog::getOpenFileName(
        m_view ? m_view->window() : nullptr, tr("Recite from a recording"), QString(),
        tr("Recordings (*.wav *.flac *.ogg *.oga);;All files (*)"));
    if (!path.isEmpty())
        checkRecording(path);
}

void AloudController::checkRecording(const QString &path)
{
    if (isListening() || m_worker)
        return;
    // The host is asked here, on the caller's thread, and the worker gets copies, so it never
    // calls the host itself.
    const QString text = m_host.text();
    const QString modelFolder = m_host.modelFolder();
    // A cancelled earlier run leaves the flag set, which would stop this one too.
    m_cancel = false;
    m_progress = new QProgressDialog(tr("Listening to the recording..."), tr("Cancel"), 0,
                                     progressSteps, m_view ? m_view->window() : nullptr);
    // The dialog deletes itself when closed, which is why the lambdas below test m_progress before
    // using it.
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setWindowTitle(tr("Recite from a recording"));
    m_progress->setMinimumDuration(300);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, [this] { m_cancel = true; });

    // Shared by the worker, which fills them, and the finished handler, which reads them only
    // after the thread's work is over; no lock is needed.
    auto outcome = std::make_shared<std::optional<RecitationResult>>();
    auto error = std::make_shared<QString>();
    m_worker = QThread::create([this, path, text, modelFolder, outcome, error] {
        AloudRecitation recitation(text, 0, wholeText);
        if (!recitation.prepare(modelFolder)) {
            *error = recitation.errorString();
            return;
        }
        int shown = -1;
        *outcome = recitation.checkRecording(
            path, error.get(),
            [this, &shown](double done) {
                const int step = int(done * progressSteps);
                // Only a changed step is posted: 0.1234 and 0.1239 both give 123, so the second
                // adds no event to the queue.
                if (step == shown)
                    return;
                shown = step;
                // This callback runs on the worker thread, and widgets may be touched only on the
                // GUI thread.
                QMetaObject::invokeMethod(
                    this,
                    [this, step] {
                        // Stops at 999, because QProgressDialog resets and hides itself on
                        // reaching its maximum, which could happen before the result is in.
                        if (m_progress)
                            m_progress->setValue(std::min(step, progressSteps - 1));
                    },
                    Qt::QueuedConnection);
            },
            &m_cancel);
    });
    connect(m_worker, &QThread::finished, this, [this, text, outcome, error] {
        m_worker->deleteLater();
        m_worker = nullptr;
        // Read before close(): closing a QProgressDialog emits canceled, which sets m_cancel and
        // would make a finished check look cancelled.
        const bool cancelled = m_cancel;
        if (m_progress)
            m_progress->close();
        if (!cancelled) {
            if (*outcome)
                deliver(text, **outcome);
            else
                m_host.report(*error);
        }
        // Emitted after a result, an error and a cancel alike, once m_worker is null and a new
        // recitation can start.
        emit recordingDone();
    });
    m_worker->start();
}
