/*
 * Carries mouse input, track bar moves and commands through to the engine's practice state and
 * from there to the widgets of the panel. A change is written to the state or a display option
 * first; refresh() then asks the render plan whether the text must be wrapped again, rendered, or
 * both. Wrapping hands the engine its lines, rendering turns them into the result, and the view,
 * scroll bar, track bar and word counter are brought in step afterwards. Where a widget merely
 * follows, its signals are blocked so that the update does not come back as user input. At start,
 * restoreFrom() fills the state while rendering is suspended, and resumeRendering() ends that.
 */
#include "app/ui/practice_controller.h"

#include "app/guarded.h"
#include "app/ui/amount_track_bar.h"
#include "app/ui/bottom_bar.h"
#include "app/ui/practice_panel.h"
#include "app/ui/title_strip.h"
#include "export/html_style.h"
#include "export/html_writer.h"
#include "practice/font_text_measure.h"
#include "practice/parallel_layout.h"
#include "practice/random_source.h"
#include "practice/reveal_lookup.h"
#include "practice/ui/line_number_column.h"
#include "practice/ui/practice_view.h"
#include "practice/ui/reveal_bubble.h"
#include "practice/view_metrics.h"
#include "settings/background_picture.h"
#include "settings/color_scheme.h"
#include "settings/stored_color.h"
#include "widgets/highlight_label.h"
#include "widgets/view_scroll_bar.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

PracticeController::PracticeController(PracticePanel *panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
    , m_random(std::make_unique<SeededRandomSource>())
{
    connectPanel();
    // This also makes m_measure, which render() dereferences without a check, so it has to run
    // before any render.
    applyViewFont(viewFont());
    setColors(m_fontColor, m_backgroundColor, m_backgroundImageIndex);
}

// Defaulted here and not in the header, because the unique_ptr members need the complete types of
// the random source and the measure to delete them.
PracticeController::~PracticeController() = default;

void PracticeController::connectPanel()
{
    BottomBar *bar = m_panel->bottomBar();
    // An amount set by the user or by setAmount() reaches the state through this connection. When
    // the state reports no change, nothing is rendered.
    connect(bar->trackBar(), &QSlider::valueChanged, this, [this](int value) {
        guarded("amount change", [&] {
            if (m_engine.state().setAmount(value))
                refresh(PracticeEvent::AmountChanged);
        });
    });
    markActiveMode();

    PracticeView *view = this->view();
    connect(view, &PracticeView::mouseMoved, this, &PracticeController::onViewMouseMoved);
    connect(view, &PracticeView::mousePressed, this,
            [this](QPoint position, Qt::MouseButton) { onViewMousePressed(position); });
    // The release hides the bubble in both modes: with reveal on click it lasts as long as the
    // button is held, and with hovering it returns once the pointer has moved to another point.
    connect(view, &PracticeView::mouseReleased, this, &PracticeController::hideRevealBubble);
    // Qt sends no moves to widgets that do not track the pointer, so leaving the view is what
    // tells that the pointer now moves over something else.
    connect(view, &PracticeView::pointerLeft, this, &PracticeController::hideRevealBubble);
    connect(view, &PracticeView::topLineChanged, this, &PracticeController::onViewTopLineChanged);
    connect(m_panel->scrollBar(), &QScrollBar::valueChanged, this,
            &PracticeController::onScrollBarMoved);
}

PracticeView *PracticeController::view() const
{
    return m_panel->view();
}

void PracticeController::setRandomSource(std::unique_ptr<RandomSource> random)
{
    // A null source is ignored, which keeps m_random valid for render(), where it is dereferenced.
    if (random)
        m_random = std::move(random);
}

// Held through a QPointer, so a cover that is deleted turns to null and revealAt() then simply
// raises the bubble.
void PracticeController::setRevealBubbleCover(QWidget *cover)
{
    m_revealBubbleCover = cover;
}

// --- the stored state ------------------------------------------------------------------------

void PracticeController::recordIn(Settings &s) const
{
    s.fontSize = m_fontSize;
    s.fontColor = m_fontColor;
    s.backgroundColor = m_backgroundColor;
    s.backgroundImageIndex = m_backgroundImageIndex;
    s.showLine = m_revealWholeLine;
    s.lineNumbers = m_lineNumbers;
    s.showOnClick = m_revealOnClick;
    s.bold = isBold();
    s.italic = isItalic();
    s.currentLabel = m_engine.state().modeIndex();
    s.uniform = m_engine.state().spreadEvenly();
    s.trackPosition = m_engine.state().amount();
    s.trackMax = m_engine.state().amountMaximum();
}

// Writes the state directly and calls no refresh(). The stored trackPosition is not applied here:
// the amount arrives later through resumeRendering(), which also marks the active mode's label.
void PracticeController::restoreFrom(const Settings &s)
{
    PracticeState &state = m_engine.state();
    state.setSpreadEvenly(s.uniform);
    m_panel->bottomBar()->spreadLabel()->setMark(s.uniform ? 1 : 0);
    // Mode indexes count from 1, so an index the settings hold outside the valid range falls back
    // to the first mode.
    state.setModeIndex(Modes::isValidIndex(s.currentLabel) ? s.currentLabel : 1);
    state.setAmountMaximum(s.trackMax);
    syncAmountTrackBar();

    setColors(s.fontColor, s.backgroundColor, s.backgroundImageIndex);
    m_revealWholeLine = s.showLine;
    m_lineNumbers = s.lineNumbers;
    m_revealOnClick = s.showOnClick;
    QFont font = viewFont();
    font.setBold(s.bold);
    font.setItalic(s.italic);
    m_fontSize = s.fontSize;
    font.setPointSize(m_fontSize);
    applyViewFont(font);
    refreshLineNumbers();
}

// The order matters. render() returns at once while suspended, so the hold ends first. The mode
// comes before the amount because a render gives the track bar its range, and the bar clamps the
// amount to the range it has at that moment. If the bar already shows the amount, no second render
// follows.
void PracticeController::resumeRendering(int amount)
{
    PracticeState &state = m_engine.state();
    state.setRenderSuspended(false);
    selectMode(Modes::fromIndex(state.modeIndex()));
    setAmount(amount);
}

QByteArray PracticeController::htmlDocument() const
{
    HtmlStyle style;
    const QFont font = viewFont();
    style.fontFace = font.family();
    style.fontSizePoints = m_fontSize;
    style.bold = font.bold();
    style.italic = font.italic();
    style.textColor = StoredColor::toColor(m_fontColor);
    style.backgroundColor = StoredColor::toColor(m_backgroundColor);
    // The view's text as it stands: the plain lines while they are revealed or before the
    // first render, the transformed ones otherwise.
    const bool plain = m_quickRevealActive || !m_engine.hasRendered();
    const QStringList &paragraphs =
        plain ? m_engine.displayLines() : m_engine.result().linesToShow();
    return HtmlWriter::document(paragraphs, style);
}

// --- the practice view -----------------------------------------------------------------------

QFont PracticeController::viewFont() const
{
    return view()->font();
}

// View, line numbers and measure change font together, so that the engine measures words in the
// font they are drawn in. Nothing is laid out here; setBold(), setItalic() and changeFontSize()
// call refresh() afterwards.
void PracticeController::applyViewFont(const QFont &font)
{
    view()->setFont(font);
    m_panel->lineNumberColumn()->setFont(font);
    m_measure = std::make_unique<FontTextMeasure>(font);
}

bool PracticeController::isBold() const
{
    return viewFont().bold();
}

bool PracticeController::isItalic() const
{
    return viewFont().italic();
}

void PracticeController::rebuildDisplayLines()
{
    // The bubble was placed over a line that may now lie elsewhere or hold other words.
    hideRevealBubble();
    PracticeView *view = this->view();
    // The lines depend on the text, the font and the width alone; a resize that keeps the
    // width (a taller window, the bottom bar) need not lay a long text out again.
    const WrapKey key{m_currentText, view->font(), view->textWidth()};
    if (!(key == m_lastWrap)) {
        m_engine.setDisplayLines(
            ParallelLayout::wrapDisplayLines(m_currentText, view->font(), view->textWidth()));
        // Stored only after the wrap has succeeded, so a wrap that throws is tried again on the
        // next call.
        m_lastWrap = key;
    }
    // Until the next render the view shows the lines as laid out, untransformed, and can be
    // scrolled through already.
    view->setPlainLines(m_engine.displayLines());
    syncScrollBar();
}

// While rendering is suspended this leaves before anything happens, and rendered() is not emitted
// either. Otherwise the engine renders the lines last given to setDisplayLines(), and the top line
// read beforehand is put back once the new lines are in the view.
void PracticeController::render(bool newHiddenWords)
{
    if (m_engine.state().renderSuspended())
        return;
    guarded("render", [&] {
        PracticeView *view = this->view();
        const int top = view->topLine();
        m_ready = false;
        // Sets the flag again however the body is left, also by an exception. It does not restore
        // the earlier value, so the first render that runs makes the controller ready even without
        // markReady().
        const auto ready = qScopeGuard([this] { m_ready = true; });
        m_panel->revealBubble()->setFont(view->font());
        m_engine.render(newHiddenWords, *m_measure, *m_random);
        syncAmountTrackBar();
        showRenderedLines();
        view->setTopLine(top);
    });
    syncScrollBar();
    updateWordCounter();
    emit rendered();
}

// Wrapping has to come before rendering, because the engine takes its text from the display lines
// and not from m_currentText.
void PracticeController::refresh(PracticeEvent event)
{
    const RenderPlan plan = renderPlanFor(event);
    if (plan.rebuildDisplayLines)
        rebuildDisplayLines();
    if (plan.render)
        render(plan.newHiddenWords);
}

void PracticeController::showRenderedLines()
{
    PracticeView *view = this->view();
    // While the plain text is revealed a render only prepares what comes back afterwards.
    if (m_quickRevealActive)
        view->setPlainLines(m_engine.displayLines());
    else
        view->setLines(m_engine.result().shownLines);
}

void PracticeController::syncAmountTrackBar()
{
    // The track bar only follows here: the amount it shows has been rendered already.
    AmountTrackBar *bar = m_panel->bottomBar()->trackBar();
    // Without the blocker, a shrinking range would report an amount change in the middle of a
    // render: with the bar at 10 and a new maximum of 8, Qt clamps the value to 8 and emits
    // valueChanged.
    const QSignalBlocker blocker(bar);
    const PracticeState &state = m_engine.state();
    // The range goes first, as setValue() clamps to the range in force: an amount of 10 would
    // become 8 if the old maximum were still 8.
    bar->setRange(state.amountMinimum(), state.amountMaximum());
    bar->setValue(state.amount());
}

void PracticeController::syncScrollBar()
{
    PracticeView *view = this->view();
    ViewScrollBar *bar = m_panel->scrollBar();
    bar->apply(ViewMetrics::synchroniseScrollBar(view->height(), view->lineHeight(),
                                                 view->lineCount(), bar->grooveLength()));
    // The view leads here. Unblocked, the bar would answer through onScrollBarMoved(), which also
    // takes the keyboard focus to the view.
    const QSignalBlocker blocker(bar);
    bar->setValue(view->topLine());
}

// Runs on every mouse move and every scroll, so the font and the column's visibility are touched
// only when they differ from what is wanted.
void PracticeController::refreshLineNumbers()
{
    LineNumberColumn *column = m_panel->lineNumberColumn();
    if (column->font() != viewFont())
        column->setFont(viewFont());
    if (m_panel->isLineNumberColumnShown() != m_lineNumbers)
        m_panel->setLineNumberColumnShown(m_lineNumbers);
    if (m_lineNumbers)
        column->setTopLine(view()->topLine());
}

// During a quick reveal the caption comes from the last render, and before the first render a
// fixed zero count stands in for it.
void PracticeController::updateWordCounter()
{
    QString caption;
    if (m_quickRevealActive)
        caption = m_engine.hasRendered() ? m_engine.quickRevealCaption() : u"0/0 "_s;
    else
        caption = m_engine.wordCounterCaption();
    m_panel->titleStrip()->setCounter(caption);
}

void PracticeController::hideRevealBubble()
{
    m_panel->revealBubble()->hide();
}

// Looks up what lies under a point given in the view's coordinates and shows it in the bubble; an
// empty hit hides a bubble left from an earlier point.
void PracticeController::revealAt(QPoint position)
{
    PracticeView *view = this->view();
    RevealQuery query;
    query.x = position.x();
    query.y = position.y();
    query.topLine = view->topLine();
    query.lineHeight = view->lineHeight();
    query.leftMargin = PracticeView::margin;
    query.wholeLine = m_revealWholeLine;
    const RevealHit hit = m_engine.lookUp(query);
    RevealBubble *bubble = m_panel->revealBubble();
    if (hit.isEmpty()) {
        bubble->hide();
        return;
    }
    // Adding the view's position turns the hit into coordinates of the view's parent: a view at
    // (20, 60) and a hit at (35, 48) place the bubble at (55, 108).
    bubble->place(hit.text, view->font(), view->pos() + QPoint(hit.left, hit.top),
                  view->lineHeight());
    bubble->show();
    // QWidget::stackUnder() works between siblings, so the cover must have the same parent as the
    // bubble.
    if (m_revealBubbleCover && m_revealBubbleCover->isVisible())
        bubble->stackUnder(m_revealBubbleCover);
    else
        bubble->raise();
}

bool PracticeController::isRevealable(QPoint position) const
{
    const int h = view()->lineHeight();
    return position.y() / h + view()->topLine() + 1 >= 1 && position.x() >= 0;
}

void PracticeController::onViewMouseMoved(QPoint position)
{
    refreshLineNumbers();
    if (m_revealOnClick || position == m_lastHover || !isRevealable(position))
        return;
    revealAt(position);
    // Remembered only after a look-up, so a resting pointer does not repeat it. A bubble hidden by
    // scrolling therefore stays away until the pointer reaches another point.
    m_lastHover = position;
}

void PracticeController::onViewMousePressed(QPoint position)
{
    if (m_revealOnClick && isRevealable(position))
        revealAt(position);
}

// Follows a scroll that started in the view or came from the bar. Setting the bar under a blocker
// ends the round trip between the two.
void PracticeController::onViewTopLineChanged(int topLine)
{
    hideRevealBubble();
    refreshLineNumbers();
    const QSignalBlocker blocker(m_panel->scrollBar());
    m_panel->scrollBar()->setValue(topLine);
}

void PracticeController::onScrollBarMoved(int value)
{
    view()->setTopLine(value);
    view()->setFocus(Qt::OtherFocusReason);
}

void PracticeController::markActiveMode()
{
    BottomBar *bar = m_panel->bottomBar();
    const int active = Modes::indexOf(m_engine.state().activeMode());
    for (int index = 1; index <= BottomBar::modeCount; ++index)
        bar->modeLabel(index)->setMark(index == active ? 1 : 0);
}

// --- commands --------------------------------------------------------------------------------

void PracticeController::selectMode(Mode mode)
{
    // The state changes first, since both the label marks and the render read the mode from it.
    m_engine.state().selectMode(mode);
    markActiveMode();
    refresh(PracticeEvent::ModeSelected);
}

void PracticeController::toggleSpread()
{
    PracticeState &state = m_engine.state();
    state.toggleSpreadEvenly();
    m_panel->bottomBar()->spreadLabel()->setMark(state.spreadEvenly() ? 1 : 0);
    refresh(PracticeEvent::SpreadEvenlySwitched);
}

void PracticeController::setAmount(int amount)
{
    // Through the track bar, which keeps the amount in its range and reports real changes.
    m_panel->bottomBar()->trackBar()->setValue(amount);
}

void PracticeController::stepAmount(int delta)
{
    // Steps from the bar's value and lets the bar clamp the sum: at 9 with a maximum of 10, a step
    // of 3 ends at 10.
    setAmount(m_panel->bottomBar()->trackBar()->value() + delta);
}

void PracticeController::stepModeCycle(int delta)
{
    PracticeState &state = m_engine.state();
    const int index = Modes::stepIndex(state.modeIndex(), delta);
    selectMode(Modes::fromIndex(index));
}

void PracticeController::changeFontSize(int size)
{
    guarded("font size", [&] {
        PracticeView *view = this->view();
        const qsizetype anchor = ViewMetrics::fontSizeAnchor(
            m_engine.result().wordList.lineTokenCounts(), view->topLine());
        m_fontSize = size;
        QFont font = viewFont();
        font.setPointSize(size);
        applyViewFont(font);
        refresh(PracticeEvent::FontSizeChanged);
        view->setTopLine(
            ViewMetrics::topLineForAnchor(m_engine.result().wordList.lineTokenCounts(), anchor));
        refreshLineNumbers();
        syncScrollBar();
    });
}

void PracticeController::enlargeFont()
{
    changeFontSize(ViewMetrics::enlargedFontSize(m_fontSize));
}

void PracticeController::reduceFont()
{
    changeFontSize(ViewMetrics::reducedFontSize(m_fontSize));
}

void PracticeController::resetFont()
{
    changeFontSize(ViewMetrics::resetFontSize);
}

void PracticeController::startQuickReveal()
{
    if (m_quickRevealActive)
        return;
    // The flag is set before the counter is updated, because updateWordCounter() chooses its
    // caption by it. Nothing is rendered, so the engine keeps its result and endQuickReveal() can
    // bring back the same hidden words.
    m_quickRevealActive = true;
    PracticeView *view = this->view();
    const int top = view->topLine();
    view->setPlainLines(m_engine.displayLines());
    view->setTopLine(top);
    updateWordCounter();
}

void PracticeController::endQuickReveal()
{
    if (!m_quickRevealActive)
        return;
    m_quickRevealActive = false;
    PracticeView *view = this->view();
    const int top = view->topLine();
    // A render during the reveal has updated the result without showing it, so this puts the
    // newest one on screen. Before the first render there is no result, and the plain lines stay.
    if (m_engine.hasRendered())
        view->setLines(m_engine.result().shownLines);
    else
        view->setPlainLines(m_engine.displayLines());
    view->setTopLine(top);
    updateWordCounter();
}

void PracticeController::showText(const QString &title, const QString &text)
{
    m_currentTitle = title;
    // Must be set before the refresh, as rebuildDisplayLines() wraps m_currentText.
    m_currentText = text;
    m_panel->titleStrip()->setTitle(title);
    refresh(PracticeEvent::TextChosen);
}

void PracticeController::setLineNumbers(bool on)
{
    m_lineNumbers = on;
    // The column is shown or hidden before the refresh, so that a new layout reads the text width
    // the view has by then.
    refreshLineNumbers();
    refresh(PracticeEvent::LineNumbersSwitched);
}

void PracticeController::setRevealWholeLine(bool on)
{
    m_revealWholeLine = on;
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeController::setRevealOnClick(bool on)
{
    m_revealOnClick = on;
    // An open bubble belongs to the old way of revealing, and in click mode moving the pointer
    // would no longer replace it.
    hideRevealBubble();
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeController::setBold(bool on)
{
    // viewFont() returns a copy, so the change takes effect only through applyViewFont().
    QFont font = viewFont();
    font.setBold(on);
    applyViewFont(font);
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeController::setItalic(bool on)
{
    QFont font = viewFont();
    font.setItalic(on);
    applyViewFont(font);
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeController::applyColorScheme(const ColorScheme &scheme)
{
    setColors(scheme.textColor, scheme.backgroundColor, scheme.pictureIndex);
}

// Colours and picture go straight to the view without a refresh, so the wrapped lines and hidden
// words stay as they are. The members keep the stored form that recordIn() writes back; the view
// gets converted colours.
void PracticeController::setColors(qint32 fontColor, qint32 backgroundColor,
                                   int backgroundImageIndex)
{
    PracticeView *view = this->view();
    const int top = view->topLine();
    m_fontColor = fontColor;
    m_backgroundColor = backgroundColor;
    m_backgroundImageIndex = backgroundImageIndex;
    view->setBackgroundPicture(BackgroundPicture::make(backgroundImageIndex));
    view->setTextColor(StoredColor::toColor(fontColor));
    view->setBackgroundColor(StoredColor::toColor(backgroundColor));
    view->setTopLine(top);
}
