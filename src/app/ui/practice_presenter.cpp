/*
 * Connects the practice session with the widgets of the panel, in both directions. A session
 * signal leads to a small method that reads the session's present state and pushes it into the
 * widgets; input from the view and the two bars goes back to the session or moves the view. The
 * view's top line is the shared position: the line numbers and the scroll bar are set from it.
 * Methods that hand the view new lines or colours therefore read it first and set it again
 * afterwards.
 */
#include "app/ui/practice_presenter.h"

#include "app/ui/amount_track_bar.h"
#include "app/ui/bottom_bar.h"
#include "app/ui/practice_panel.h"
#include "app/ui/title_strip.h"
#include "practice/guarded.h"
#include "practice/line_scrolling.h"
#include "practice/practice_session.h"
#include "practice/reveal_lookup.h"
#include "practice/ui/line_number_column.h"
#include "practice/ui/practice_view.h"
#include "practice/ui/reveal_bubble.h"
#include "practice/view_metrics.h"
#include "settings/background_picture.h"
#include "settings/stored_color.h"
#include "widgets/caption_label.h"
#include "widgets/line_scroll_bar.h"

PracticePresenter::PracticePresenter(PracticeSession *session, PracticePanel *panel,
                                     QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_panel(panel)
{
    // The session pulls the text width and the view's place through these two callbacks, so it
    // needs no pointer to a widget. They are in place before any signal is connected.
    m_session->setTextWidthSource([this] { return view()->textWidth(); });
    m_session->setViewPlaceSource([this] {
        return PracticeSession::ViewPlace{view()->topLine(), view()->linesThatFit()};
    });
    connectSession();
    connectPanel();
    // The signals connected above report later changes only, so the font and colours the session
    // already has are fetched here once.
    applyFont();
    applyColors();
}

PracticeView *PracticePresenter::view() const
{
    return m_panel->view();
}

void PracticePresenter::setRevealBubbleCover(QWidget *cover)
{
    m_revealBubbleCover = cover;
}

void PracticePresenter::connectSession()
{
    PracticeSession *s = m_session;
    connect(s, &PracticeSession::titleChanged, m_panel->titleStrip(), &TitleStrip::setTitle);
    connect(s, &PracticeSession::fontChanged, this, &PracticePresenter::applyFont);
    // The anchor must be taken while the engine still holds the old line breaks, because the top
    // line only has a meaning together with them. After the change the same words fall on other
    // lines, and fontSizeChanged turns the anchor back into a line number under the new breaks.
    connect(s, &PracticeSession::fontSizeChanging, this, [this] {
        m_fontSizeAnchor = ViewMetrics::fontSizeAnchor(
            m_session->engine().result().wordList.lineTokenCounts(), view()->topLine());
    });
    connect(s, &PracticeSession::fontSizeChanged, this, [this] {
        view()->setTopLine(ViewMetrics::topLineForAnchor(
            m_session->engine().result().wordList.lineTokenCounts(), m_fontSizeAnchor));
        refreshLineNumbers();
        syncScrollBar();
    });
    connect(s, &PracticeSession::colorsChanged, this, &PracticePresenter::applyColors);
    connect(s, &PracticeSession::lineNumbersChanged, this, &PracticePresenter::refreshLineNumbers);
    connect(s, &PracticeSession::revealOnClickChanged, this, &PracticePresenter::hideRevealBubble);
    connect(s, &PracticeSession::activeModeChanged, this, &PracticePresenter::markActiveMode);
    connect(s, &PracticeSession::spreadEvenlyChanged, this, &PracticePresenter::markSpreadEvenly);
    connect(s, &PracticeSession::amountChanged, this, &PracticePresenter::syncAmountTrackBar);
    connect(s, &PracticeSession::displayLinesChanged, this, [this] {
        hideRevealBubble();
        showLines();
        syncScrollBar();
    });
    // Keeps the reader's place from before the new lines arrive; onRendered() puts it back.
    connect(s, &PracticeSession::aboutToRender, this, [this] {
        m_topBeforeRender = view()->topLine();
        m_panel->revealBubble()->setFont(view()->font());
    });
    connect(s, &PracticeSession::rendered, this, &PracticePresenter::onRendered);
    // From here on syncScrollBar() counts the view's own lines again, so the lines are handed over
    // before the bar is set.
    connect(s, &PracticeSession::layoutCompleted, this, [this] {
        showLines();
        syncScrollBar();
        updateWordCounter();
    });
    connect(s, &PracticeSession::quickRevealChanged, this, [this] {
        showLines();
        updateWordCounter();
    });
}

void PracticePresenter::connectPanel()
{
    BottomBar *bar = m_panel->bottomBar();
    // The track bar only follows the session; a drag asks the session for the amount.
    connect(bar->trackBar(), &QSlider::valueChanged, this,
            [this](int value) { guarded("amount change", [&] { m_session->setAmount(value); }); });
    // Marks the mode that is active at the start, as activeModeChanged reports only later ones.
    markActiveMode();

    PracticeView *view = this->view();
    connect(view, &PracticeView::mouseMoved, this, &PracticePresenter::onViewMouseMoved);
    connect(view, &PracticeView::mousePressed, this,
            [this](QPoint position, Qt::MouseButton) { onViewMousePressed(position); });
    connect(view, &PracticeView::mouseReleased, this, &PracticePresenter::hideRevealBubble);
    // Qt sends no moves to widgets that do not track the pointer, so leaving the view is what
    // tells that the pointer now moves over something else.
    connect(view, &PracticeView::pointerLeft, this, &PracticePresenter::hideRevealBubble);
    connect(view, &PracticeView::topLineChanged, this, &PracticePresenter::onViewTopLineChanged);
    // The request goes straight to the session; the lines reach the view through layoutCompleted.
    connect(view, &PracticeView::restWanted, m_session, &PracticeSession::finishLayout);
    connect(m_panel->scrollBar(), &QScrollBar::valueChanged, this,
            &PracticePresenter::onScrollBarMoved);
}

// --- keeping the panel in step ---------------------------------------------------------------

void PracticePresenter::applyFont()
{
    // Text and numbers share one font so that their rows stay level.
    const QFont font = m_session->font();
    view()->setFont(font);
    m_panel->lineNumberColumn()->setFont(font);
}

void PracticePresenter::applyColors()
{
    PracticeView *view = this->view();
    const int top = view->topLine();
    view->setBackgroundPicture(BackgroundPicture::make(m_session->backgroundImageIndex()));
    view->setTextColor(StoredColor::toColor(m_session->fontColor()));
    view->setBackgroundColor(StoredColor::toColor(m_session->backgroundColor()));
    // Taken from the view, not from the session, so that the strip beside the view has the colour
    // the view really uses.
    m_panel->setBackgroundColor(view->backgroundColor());
    view->setTopLine(top);
}

void PracticePresenter::showLines()
{
    PracticeView *view = this->view();
    const int top = view->topLine();
    if (m_session->showsPlainLines())
        view->setPlainLines(m_session->engine().displayLines());
    else
        view->setLines(m_session->engine().result().shownLines);
    view->setLinesToCome(m_session->isLayingOut());
    view->setTopLine(top);
}

void PracticePresenter::onRendered()
{
    showLines();
    // Comes after showLines(), so that the new lines are there to scroll in, and replaces the top
    // line which that call kept with the one from before the render.
    view()->setTopLine(m_topBeforeRender);
    syncScrollBar();
    updateWordCounter();
    emit rendered();
}

void PracticePresenter::syncAmountTrackBar()
{
    AmountTrackBar *bar = m_panel->bottomBar()->trackBar();
    // Without the blocker, setRange() could clamp the old value and emit valueChanged, which
    // connectPanel() passes to setAmount(). With the bar at 80, a new maximum of 50 and an amount
    // of 30, the session would be given 50 before the 30 was ever read.
    const QSignalBlocker blocker(bar);
    const PracticeState &state = m_session->engine().state();
    bar->setRange(state.amountMinimum(), state.amountMaximum());
    bar->setValue(state.amount());
}

void PracticePresenter::syncScrollBar()
{
    const PracticeView *view = this->view();
    LineScrollBar *bar = m_panel->scrollBar();
    // While the rest of a long text is being laid out the bar keeps the whole text's count.
    const int lineCount =
        m_session->isLayingOut() ? int(m_session->scrollLineCount()) : view->lineCount();
    // The thumb takes the share of the groove that the view shows of the text, to the pixel.
    const int last = LineScrolling::lastTopLine(lineCount, view->linesThatFit());
    // The thumb length is wanted in pixels but the bar is told a page in rows, so the length is
    // worked out first and then converted for pageRows.
    const int thumb = LineScrolling::shownShareThumb(view->height(), view->lineHeight(), lineCount,
                                                     bar->grooveLength());
    bar->follow({.lineCount = lineCount,
                 .visibleRows = view->linesThatFit(),
                 .pageRows = LineScrolling::pageStepForThumb(thumb, last, bar->grooveLength()),
                 .topLine = view->topLine(),
                 .lastTopLine = last});
}

void PracticePresenter::refreshLineNumbers()
{
    LineNumberColumn *column = m_panel->lineNumberColumn();
    const bool shown = m_session->lineNumbers();
    // This runs on every mouse move in the view, so the font and the column's visibility are
    // touched only when they differ; setLineNumberColumnShown() would otherwise arrange the whole
    // panel each time.
    if (column->font() != view()->font())
        column->setFont(view()->font());
    if (m_panel->isLineNumberColumnShown() != shown)
        m_panel->setLineNumberColumnShown(shown);
    // A hidden column is left with an old top line. That does no harm, since lineNumbersChanged
    // leads here and sets it when the column comes back.
    if (shown)
        column->setTopLine(view()->topLine());
}

void PracticePresenter::updateWordCounter()
{
    m_panel->titleStrip()->setCounter(m_session->counterCaption());
}

void PracticePresenter::markActiveMode()
{
    BottomBar *bar = m_panel->bottomBar();
    const int active = Modes::indexOf(m_session->engine().state().activeMode());
    // Mode labels are numbered from 1. Each one is set, not just the new one, so the former mark
    // goes too: with mode 2 active, label 1 is unchecked and label 2 checked.
    for (int index = 1; index <= Modes::count; ++index)
        bar->modeLabel(index)->setChecked(index == active);
}

void PracticePresenter::markSpreadEvenly()
{
    m_panel->bottomBar()->spreadLabel()->setChecked(m_session->engine().state().spreadEvenly());
}

// --- the reveal bubble and scrolling ---------------------------------------------------------

void PracticePresenter::hideRevealBubble()
{
    m_panel->revealBubble()->hide();
}

void PracticePresenter::revealAt(QPoint position)
{
    PracticeView *view = this->view();
    RevealQuery query;
    query.x = position.x();
    query.y = position.y();
    query.topLine = view->topLine();
    query.lineHeight = view->lineHeight();
    query.leftMargin = PracticeView::margin;
    query.wholeLine = m_session->revealWholeLine();
    // The engine finds the text at the point; an empty hit hides a bubble left from an earlier
    // point, and nothing is noted in the session.
    const RevealHit hit = m_session->engine().lookUp(query);
    RevealBubble *bubble = m_panel->revealBubble();
    if (hit.isEmpty()) {
        bubble->hide();
        return;
    }
    // The hit is in the view's coordinates, while the bubble is a child of the panel, so the
    // view's position is added: a view at (40, 16) and a hit at (10, 60) give (50, 76).
    bubble->place(hit.text, view->font(), view->pos() + QPoint(hit.left, hit.top),
                  view->lineHeight());
    bubble->show();
    m_session->noteReveal(hit.line, hit.tokenIndex, query.wholeLine);
    // stackUnder() works only among siblings, so the cover has to be a child of the panel. The
    // QPointer turns null when the cover is destroyed, and the bubble is then raised as usual.
    if (m_revealBubbleCover && m_revealBubbleCover->isVisible())
        bubble->stackUnder(m_revealBubbleCover);
    else
        bubble->raise();
}

bool PracticePresenter::isRevealable(QPoint position) const
{
    const int h = view()->lineHeight();
    return position.y() / h + view()->topLine() + 1 >= 1 && position.x() >= 0;
}

void PracticePresenter::onViewMouseMoved(QPoint position)
{
    refreshLineNumbers();
    // A repeated event at the same point does not reveal again, so a bubble hidden meanwhile stays
    // hidden until the pointer really moves. The last point is stored only after a lookup.
    if (m_session->revealOnClick() || position == m_lastHover || !isRevealable(position))
        return;
    revealAt(position);
    m_lastHover = position;
}

void PracticePresenter::onViewMousePressed(QPoint position)
{
    if (m_session->revealOnClick() && isRevealable(position))
        revealAt(position);
}

void PracticePresenter::onViewTopLineChanged()
{
    // The text has moved beneath the bubble, which would now cover the wrong words.
    hideRevealBubble();
    refreshLineNumbers();
    syncScrollBar();
}

void PracticePresenter::onScrollBarMoved(int value)
{
    view()->setTopLine(value);
    // Gives the keyboard back to the view after the bar was used.
    view()->setFocus(Qt::OtherFocusReason);
}
