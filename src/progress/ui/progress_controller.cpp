/*
 * Connects the store of practice history to the practice session, the collection browser and two
 * overlays on the practice panel. What is practised reaches the store through the recorder and the
 * self-grade prompt, and comes back as states beside titles, as the sort key of the browser and as
 * the contents of the progress panel. Records are found by a fingerprint computed from the text
 * itself, so each lookup starts from the current text and nothing is cached here. The two switches
 * are saved to the preferences as soon as they change.
 */
#include "progress/ui/progress_controller.h"

#include "collection/collection_list_model.h"
#include "collection/collection_store.h"
#include "collection/ui/collection_browser.h"
#include "collection/ui/collection_panels.h"
#include "practice/practice_session.h"
#include "progress/due_order_model.h"
#include "progress/local_days.h"
#include "progress/practice_recorder.h"
#include "progress/progress_captions.h"
#include "progress/progress_store.h"
#include "progress/text_fingerprint.h"
#include "progress/ui/progress_panel.h"
#include "progress/ui/self_grade_prompt.h"

#include <QListView>
#include <QTimer>

ProgressController::ProgressController(ProgressStore &store, PracticeSession *session,
                                       CollectionPanels *panels, QWidget *practicePanel,
                                       const QString &preferencesPath, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_session(session)
    , m_panels(panels)
    , m_practicePanel(practicePanel)
    , m_preferences(preferencesPath)
{
    m_recorder = new PracticeRecorder(session, &store, this);
    m_recorder->setRaiseAmount(raisesAmount());
    // Set before the first render, without one: the start renders when it is ready.
    session->engine().state().setWeakWordsFirst(
        m_preferences.value(weakWordsFirstKey, false).toBool());

    // The browser's rows go through the order by due date; each row carries its state.
    const CollectionStore &collection = panels->store();
    CollectionListModel *list = panels->listModel();
    m_order = new DueOrderModel(
        [this, &collection](int position) {
            const TextProgress *progress =
                m_store.progressOf(TextFingerprint::of(collection.text(position)));
            // A text without a record gets 0, the value the progress panel also treats as having
            // no due date.
            return progress ? progress->schedule.dueAt() : qint64(0);
        },
        this);
    m_order->setSourceModel(list);
    // The caption is looked up when a row asks for it, so a changed record or a new day shows only
    // after besideTitlesChanged() has made the rows ask again.
    list->setBesideTitle([this, &collection](qsizetype position) {
        return ProgressCaptions::besideTitle(
            m_store.progressOf(TextFingerprint::of(collection.text(position))), m_store.now());
    });
    panels->browser()->setModel(m_order);
    connect(panels, &CollectionPanels::panelOpening, this,
            &ProgressController::refreshBrowserStates);
    m_midnight = new QTimer(this);
    m_midnight->setSingleShot(true);
    // The timer stops by itself once the browser is closed; the next panelOpening starts it again.
    // It is single-shot because each wait is worked out anew from the next start of a day.
    connect(m_midnight, &QTimer::timeout, this, [this] {
        if (!m_panels->isBrowserOpen())
            return;
        m_panels->listModel()->besideTitlesChanged();
        scheduleMidnightRefresh();
    });
    // An edited text has a new fingerprint, so its history has to be moved from the old text or it
    // would no longer be found.
    connect(panels, &CollectionPanels::textChanged, this,
            [this](const QString &oldText, const QString &title, const QString &text) {
                m_store.moveHistory(oldText, title, text);
            });

    m_panel = new ProgressPanel(practicePanel);
    // Hidden explicitly, or as a child it would appear together with the practice panel.
    m_panel->hide();
    connect(m_panel, &ProgressPanel::closeRequested, this, &ProgressController::closeProgressPanel);
    connect(m_panel, &ProgressPanel::forgetRequested, this, &ProgressController::forgetText);

    m_prompt = new SelfGradePrompt(practicePanel);
    connect(m_recorder, &PracticeRecorder::selfGradeOffered, m_prompt, &SelfGradePrompt::offer);
    // The grade goes to the fingerprint handed over with the offer, not to the session's current
    // text, which may already be another one.
    connect(m_prompt, &SelfGradePrompt::graded, this,
            [this](const QByteArray &fingerprint, Grade grade) {
                m_store.recordSelfGrade(fingerprint, grade);
            });
}

ProgressController::~ProgressController() = default;

bool ProgressController::isPanelOpen() const
{
    return m_panel->isVisible();
}

bool ProgressController::raisesAmount() const
{
    return m_preferences.value(raiseAmountKey, false).toBool();
}

void ProgressController::setRaiseAmount(bool on)
{
    m_recorder->setRaiseAmount(on);
    m_preferences.setValue(raiseAmountKey, on);
    m_preferences.save();
}

void ProgressController::toggleWeakWordsFirst()
{
    setWeakWordsFirst(!m_session->engine().state().weakWordsFirst());
}

void ProgressController::setWeakWordsFirst(bool on)
{
    m_session->setWeakWordsFirst(on);
    m_preferences.setValue(weakWordsFirstKey, on);
    m_preferences.save();
}

void ProgressController::refreshBrowserStates()
{
    // A plain open shows the stored order; D sorts after it.
    m_order->setByDueDate(false);
    m_panels->listModel()->besideTitlesChanged();
    scheduleMidnightRefresh();
}

void ProgressController::scheduleMidnightRefresh()
{
    // At least a moment later: a clock that stands still must not spin the timer.
    constexpr qint64 shortestWait = 500;
    const qint64 now = m_store.now();
    // Ten seconds before midnight the wait is 10,000 ms; 200 ms before, it is 500 ms and the timer
    // fires 300 ms into the new day.
    m_midnight->start(std::chrono::milliseconds(
        std::max(LocalDays::system().nextDayStart(now) - now, shortestWait)));
}

void ProgressController::openDueTexts()
{
    // Closed first, because closing gives the focus to the practice panel and would take it from a
    // browser already open.
    closeProgressPanel();
    m_panels->openBrowser();
    // Has to follow openBrowser(): the opening runs refreshBrowserStates(), which puts the stored
    // order back.
    m_order->setByDueDate(true);
    if (m_order->rowCount() > 0)
        m_panels->selectItem(m_panels->browser()->positionOf(m_order->index(0, 0)));
}

void ProgressController::toggleProgressPanel()
{
    if (isPanelOpen())
        closeProgressPanel();
    else
        showPanel();
}

void ProgressController::showPanel()
{
    // The panel gets a snapshot and does not follow the store, so this runs again after a change,
    // as forgetText() does.
    const QByteArray fingerprint = TextFingerprint::of(m_session->currentText());
    m_panel->showProgress(m_session->currentTitle(), m_session->currentText(),
                          m_store.progressOf(fingerprint), m_store.history(fingerprint),
                          m_store.now());
    if (m_practicePanel)
        m_panel->setGeometry(m_practicePanel->rect());
    m_panel->show();
    m_panel->raise();
    // After the key that opened the panel has been delivered, or the panel would take it too.
    QTimer::singleShot(0, m_panel, [panel = m_panel] { panel->setFocus(); });
}

void ProgressController::closeProgressPanel()
{
    // Without this return, a call with no panel open would still move the focus to the practice
    // panel.
    if (!m_panel->isVisible())
        return;
    m_panel->hide();
    if (m_practicePanel)
        m_practicePanel->setFocus();
}

void ProgressController::forgetText()
{
    // The question is put only if setAsk() has supplied a way to ask; otherwise the history is
    // forgotten at once.
    if (m_ask && !m_ask(tr("Forget everything recorded about practising \u201C%1\u201D? This "
                           "cannot be undone.")
                            .arg(m_session->currentTitle()),
                        tr("Forget"), tr("Keep")))
        return;
    m_store.forget(TextFingerprint::of(m_session->currentText()));
    showPanel();
}

void ProgressController::recordRecitation(const RecitationResult &result)
{
    m_recorder->recordRecitation(result);
}

void ProgressController::endRun()
{
    // Ended before the flush, so that what the recorder still adds to the store is written too.
    m_recorder->endSession();
    m_store.flush();
}
