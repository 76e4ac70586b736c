/*
 * Leads a recitation from the panel to its result and on to practising the misses. open reads the
 * text and starts the clock; check takes a first-letter result at once, or hands typed text to a
 * pool thread, and m_watcher brings the result and its rows back to the window's thread. These
 * results and those given to showCheckedResult meet in presentResult. A result's word indices
 * point into m_words, so the two have to change together.
 */
#include "recite/ui/recite_controller.h"

#include "practice/ui/practice_view.h"
#include "progress/word_numbers.h"
#include "recite/recitation_checker.h"
#include "recite/ui/recitation_result_view.h"
#include "recite/ui/recite_panel.h"

#include <QEvent>
#include <QPromise>
#include <QThreadPool>

#include <cmath>
#include <memory>

ReciteController::ReciteController(QWidget *practicePanel, int topInset, PracticeView *view,
                                   ReciteHost host, QObject *parent)
    : QObject(parent)
    , m_practicePanel(practicePanel)
    , m_topInset(topInset)
    , m_view(view)
    , m_host(std::move(host))
{
    practicePanel->installEventFilter(this);

    // The signal also comes for a future that ended without a result, hence the count before
    // result() is called.
    connect(&m_watcher, &QFutureWatcher<Checked>::finished, this, [this] {
        // A check that finishes after the panel closed has no one to show it to.
        if (m_panel && m_panel->isVisible() && m_watcher.future().resultCount() > 0) {
            Checked checked = m_watcher.result();
            showResult(std::move(checked.result), std::move(checked.rows));
        }
    });
}

// The panel and the result are made when first needed: neither shows at the start, and their
// fonts and editor would hold up the first paint.
void ReciteController::makeWidgets()
{
    if (m_panel)
        return;
    m_panel = new RecitePanel(m_practicePanel);
    m_panel->hide();
    m_resultView = new RecitationResultView(m_practicePanel);
    m_resultView->hide();

    connect(m_panel, &RecitePanel::checkRequested, this, &ReciteController::check);
    connect(m_panel, &RecitePanel::closeRequested, this, &ReciteController::close);
    connect(m_panel, &RecitePanel::aloudRequested, this, &ReciteController::aloudRequested);
    connect(m_panel, &RecitePanel::recordingRequested, this, &ReciteController::recordingRequested);
    connect(m_resultView, &RecitationResultView::retryRequested, this,
            &ReciteController::retryMisses);
    connect(m_resultView, &RecitationResultView::reciteAgainRequested, this,
            &ReciteController::backToPanel);
    connect(m_resultView, &RecitationResultView::closeRequested, this, &ReciteController::close);
}

RecitePanel *ReciteController::panel()
{
    makeWidgets();
    return m_panel;
}

RecitationResultView *ReciteController::resultView()
{
    makeWidgets();
    return m_resultView;
}

bool ReciteController::isOpen() const
{
    // Both widgets are made together, so m_panel being set means that m_resultView is too.
    return m_panel && (m_panel->isVisible() || m_resultView->isVisible());
}

void ReciteController::open()
{
    // The text is kept from here on, so the check works on what the recitation began with, even if
    // the screen changes meanwhile.
    m_text = m_host.text();
    m_words = TextWords::fromText(m_text);
    if (m_words.isEmpty()) {
        m_host.report(tr("This text has no words to recite."));
        return;
    }
    makeWidgets();
    m_resultView->hide();
    m_host.showCounter({});
    m_panel->start(m_words);
    place();
    m_panel->raise();
    m_panel->show();
    // Started last, so that building and filling the panel is not counted as reciting time.
    m_clock.start();
}

// Also works before the widgets are made: it then only clears the counter and gives the focus
// back.
void ReciteController::close()
{
    if (m_panel) {
        m_panel->hide();
        m_resultView->hide();
    }
    m_host.showCounter({});
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

void ReciteController::place()
{
    if (!m_practicePanel || !m_panel)
        return;
    const QRect area = m_practicePanel->rect().adjusted(0, m_topInset, 0, 0);
    m_panel->setGeometry(area);
    // The result view is sized even while hidden, because check reads its layoutWidth before it is
    // shown.
    m_resultView->setGeometry(area);
}

bool ReciteController::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only watched: the base class returns false, so the practice panel still gets
    // the event.
    if (watched == m_practicePanel && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void ReciteController::check()
{
    // One check at a time: a request made while another runs is dropped.
    if (m_watcher.isRunning())
        return;
    // First-letter typing already holds its result, so nothing goes to the pool and the result
    // view lays out the rows itself.
    if (const FirstLetterRecitation *letters = m_panel->firstLetters()) {
        showResult(letters->result());
        return;
    }
    CheckOptions options;
    options.strictness = m_panel->strictness();
    options.firstLine = m_panel->firstLine();
    options.lastLine = m_panel->lastLine();
    // A long recitation takes longer than a frame to check and to lay out.
    auto promise = std::make_shared<QPromise<Checked>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    // The task gets copies, with the font and width read here, since widgets may be used only on
    // the window's thread. The promise is shared because a QPromise can be moved but not copied.
    QThreadPool::globalInstance()->start(
        [promise, text = m_text, words = m_words, typed = m_panel->typedText(), options,
         font = m_view ? m_view->font() : QFont(), width = m_resultView->layoutWidth()] {
            Checked checked;
            checked.result = RecitationChecker::check(words, TextWords::fromText(typed), options);
            checked.rows = RecitationResultView::layRows(text, words, checked.result, font, width);
            promise->addResult(std::move(checked));
            promise->finish();
        });
}

// The result brings its own text and keeps its own timeTaken; showResult sets the time from
// m_clock instead.
void ReciteController::showCheckedResult(const QString &text, const RecitationResult &result)
{
    m_text = text;
    m_words = TextWords::fromText(text);
    presentResult(result);
}

void ReciteController::showResult(RecitationResult result, std::optional<QList<ResultRow>> rows)
{
    result.timeTaken = std::chrono::milliseconds(m_clock.elapsed());
    presentResult(result, std::move(rows));
}

void ReciteController::presentResult(const RecitationResult &result,
                                     std::optional<QList<ResultRow>> rows)
{
    // A result given to showCheckedResult can arrive before the panel was ever opened.
    makeWidgets();
    if (m_view) {
        m_resultView->setLook(m_view->font(), m_view->textColor(), m_view->backgroundColor(),
                              m_view->backgroundPicture());
    }
    m_resultView->showResult(m_text, m_words, result, std::move(rows));
    m_panel->hide();
    place();
    m_resultView->raise();
    m_resultView->show();
    // A score of 0.876 shows as 88.
    m_host.showCounter(tr("Score %1% ").arg(std::lround(result.score() * 100)));
    emit checked(result);
}

void ReciteController::retryMisses()
{
    // Another text came on screen meanwhile: the misses are words of one no longer shown.
    if (m_host.text() != m_text) {
        close();
        return;
    }
    const RecitationResult &result = m_resultView->result();
    // One flag for each word of the text, found by the word's index.
    QList<bool> missed(m_words.size(), false);
    for (const RecitedWord &word : result.words) {
        if (word.outcome == WordOutcome::Wrong || word.outcome == WordOutcome::Missing)
            missed[word.index] = true;
    }
    const TextWords words = m_words;
    close();
    // The filter refers to the two locals above, so the host has to call it before practiseEntries
    // returns.
    m_host.practiseEntries([&missed, &words](const QStringList &displayLines) {
        QList<qsizetype> entries;
        const QList<int> indices = WordNumbers::ofWordList(words, displayLines);
        // Position k is an entry on the display and its value a word of the text, negative for
        // none. With indices 0, 1, -1, 2 and only word 2 missed, the entries are just 3.
        for (qsizetype k = 0; k < indices.size(); ++k) {
            if (indices.at(k) >= 0 && missed.at(indices.at(k)))
                entries.append(k);
        }
        return entries;
    });
}

void ReciteController::backToPanel()
{
    m_resultView->hide();
    m_host.showCounter({});
    m_panel->restart();
    place();
    m_panel->raise();
    m_panel->show();
    // The new attempt is timed from here, not from the first opening.
    m_clock.start();
}
