#include "practice/practice_session.h"

#include "practice/font_text_measure.h"
#include "practice/guarded.h"
#include "practice/parallel_layout.h"
#include "practice/practice_font.h"
#include "practice/random_source.h"
#include "practice/released_lines.h"
#include "practice/view_metrics.h"
#include "practice/width_cache.h"
#include "practice/word_list.h"
#include "practice/word_selection.h"
#include "settings/color_scheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QThreadPool>

#include <algorithm>
#include <numeric>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {
// With more display lines than this, the free memory goes back to the system when the user
// pauses for this long.
constexpr qsizetype trimmedLineCount = 5000;
constexpr int memoryTrimDelayMs = 400;

// Posted from the thread pool when the rest of a long text is laid out; at low priority, as
// the window's own paint requests are, so that the start of the text is painted first.
const QEvent::Type restLaidOut = QEvent::Type(QEvent::registerEventType());
// Posted when the start of an opened long text is rendered, or shown while rendering is held,
// to finish or lay out the rest once it is painted.
const QEvent::Type startLaidOut = QEvent::Type(QEvent::registerEventType());

// Screens of lines laid out past the view's last before the rest: a page or two down needs
// no wait.
constexpr int screensPastTheView = 2;
// The least text laid out first, beside the text the same lines took before and a little
// more; what is still missing then comes in chunks of a quarter of what is laid out.
constexpr qsizetype leastStart = 2 * 1024;

} // namespace

PracticeSession::PracticeSession(QObject *parent)
    : QObject(parent)
    , m_random(std::make_unique<SeededRandomSource>())
    , m_textWidth([] { return 0; })
    , m_memoryTrim(new QTimer(this))
    , m_restStart(new QTimer(this))
{
    setFont(initialFont());
    // Right after each change the allocator is busy with the next one; handing memory back
    // then would hold it up.
    m_memoryTrim->setSingleShot(true);
    m_memoryTrim->setInterval(memoryTrimDelayMs);
    connect(m_memoryTrim, &QTimer::timeout, this, [] {
        QThreadPool::globalInstance()->start([] {
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    });
    // A zero interval times out once the events waiting are handled: a run of changes (an
    // edge of the window dragged, a font-size key held) starts no rest that the next change
    // drops, and no rest's pieces take the cores the next change's layout and paint want.
    m_restStart->setSingleShot(true);
    m_restStart->setInterval(0);
    connect(m_restStart, &QTimer::timeout, this, [this] {
        if (m_pending && m_pending->rendered && !m_pending->rest && !m_pending->whole)
            startRest(*m_pending);
    });
}

PracticeSession::~PracticeSession() = default;

QFont PracticeSession::initialFont()
{
    QFont font(PracticeFont::family);
    font.setPointSize(Settings::initialFontSize);
    // As a widget would show it: what the face does not say comes from the application font.
    return font.resolve(QGuiApplication::font());
}

void PracticeSession::setRandomSource(std::unique_ptr<RandomSource> random)
{
    if (random) {
        m_random = std::move(random);
        ++m_randomUses;
    }
}

void PracticeSession::setTextWidthSource(std::function<int()> source)
{
    if (source)
        m_textWidth = std::move(source);
}

void PracticeSession::setViewPlaceSource(std::function<ViewPlace()> source)
{
    m_viewPlace = std::move(source);
}

qsizetype PracticeSession::scrollLineCount() const
{
    return m_pending ? m_pending->lineCount : m_engine.displayLines().size();
}

// --- what is shown ---------------------------------------------------------------------------

bool PracticeSession::showsPlainLines() const
{
    return m_quickRevealActive || !m_linesRendered;
}

QStringList PracticeSession::linesToShow() const
{
    return showsPlainLines() ? m_engine.displayLines() : m_engine.result().linesToShow();
}

QString PracticeSession::counterCaption() const
{
    if (m_pending)
        return m_quickRevealActive ? m_pending->quickRevealCounter : m_pending->counter;
    if (!m_quickRevealActive)
        return m_engine.wordCounterCaption();
    return m_engine.hasRendered() ? m_engine.quickRevealCaption() : u"0/0 "_s;
}

// --- the stored state ------------------------------------------------------------------------

void PracticeSession::recordIn(Settings &s) const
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

void PracticeSession::restoreFrom(const Settings &s)
{
    finishLayout();
    PracticeState &state = m_engine.state();
    state.setSpreadEvenly(s.uniform);
    emit spreadEvenlyChanged(s.uniform);
    state.setModeIndex(Modes::isValidIndex(s.currentLabel) ? s.currentLabel : 1);
    state.setAmountMaximum(s.trackMax);
    emit amountChanged(state.amount());

    setColors(s.fontColor, s.backgroundColor, s.backgroundImageIndex);
    m_revealWholeLine = s.showLine;
    m_lineNumbers = s.lineNumbers;
    m_revealOnClick = s.showOnClick;
    QFont font = m_font;
    font.setBold(s.bold);
    font.setItalic(s.italic);
    m_fontSize = s.fontSize;
    font.setPointSize(m_fontSize);
    setFont(font);
    emit lineNumbersChanged(m_lineNumbers);
}

void PracticeSession::resumeRendering(int amount)
{
    finishLayout();
    PracticeState &state = m_engine.state();
    state.setRenderSuspended(false);
    // The mode and the amount in one render: both choose new hidden words, and a long text's
    // whole render is what a restored start waits for.
    state.setAmount(amount);
    const Mode mode = Modes::fromIndex(state.modeIndex());
    if (std::optional<QList<bool>> mask = takeDrawnMask()) {
        // Drawn while the window painted, exactly as this render would have drawn them.
        state.selectMode(mode);
        emit activeModeChanged(mode);
        m_engine.keepMask(*std::move(mask));
        refresh(PracticeEvent::DisplayOptionSwitched);
        return;
    }
    selectMode(mode);
}

std::optional<QList<bool>> PracticeSession::takeDrawnMask()
{
    const std::optional<PreparedDraw> draw = std::exchange(m_preparedDraw, std::nullopt);
    const PracticeState &state = m_engine.state();
    if (!draw || draw->amount != state.amount() || draw->modeIndex != state.modeIndex() ||
        draw->spreadEvenly != state.spreadEvenly() || draw->randomUses != m_randomUses ||
        !(draw->lines == m_engine.displayLines()))
        return std::nullopt;
    try {
        QList<bool> mask = draw->mask.get();
        m_random = draw->random->clone();
        return mask;
    } catch (...) {
        return std::nullopt;
    }
}

void PracticeSession::prepareText(const QString &text)
{
    prepareText([text] { return text; }, true);
}

void PracticeSession::prepareText(std::function<QString()> decode, bool wholeLayout,
                                  std::optional<int> renderedAt)
{
    m_prepared.reset();
    auto prepared = std::make_unique<PreparedText>();
    prepared->font = m_font;
    prepared->width = m_textWidth();
    prepared->dropped = std::make_shared<std::atomic<bool>>(false);
    auto decoded = std::make_shared<std::promise<QString>>();
    prepared->text = decoded->get_future().share();
    // The render that follows draws its hidden words first, over the entries alone: they are
    // drawn beside the numbering, with a copy of the generator as it is now.
    const PracticeState &state = m_engine.state();
    const Mode mode = Modes::fromIndex(state.modeIndex());
    std::shared_ptr<std::promise<QList<bool>>> drawn;
    if (wholeLayout && renderedAt && mode != Mode::Beginnings &&
        !(state.weakWordsFirst() && Modes::takesWeakWordsFirst(mode)) &&
        state.amountMaximum() == PracticeState::defaultAmountMaximum) {
        drawn = std::make_shared<std::promise<QList<bool>>>();
        prepared->draw =
            PreparedDraw{*renderedAt, state.modeIndex(), state.spreadEvenly(),       m_randomUses,
                         {},          m_random->clone(), drawn->get_future().share()};
    }
    // The font is copied here: a copy of this thread's font must not be made on another. The
    // thread is outside the pool, so it lays out pieces and numbers runs beside the pool's.
    prepared->whole = std::async(
        std::launch::async,
        [decode = std::move(decode), decoded, wholeLayout, dropped = prepared->dropped,
         font = WidthCache::ownCopy(m_font), width = prepared->width, drawn,
         random = prepared->draw ? prepared->draw->random : nullptr,
         amount = renderedAt.value_or(0),
         spread = state.spreadEvenly()]() -> std::optional<ParallelLayout::LaidOut> {
            QString text;
            try {
                text = decode();
            } catch (...) {
                decoded->set_exception(std::current_exception());
                throw;
            }
            decoded->set_value(text);
            if (!wholeLayout || *dropped)
                return std::nullopt;
            ParallelLayout::LaidOut whole =
                ParallelLayout::wrapBehind(ParallelLayout::front(), text, font, width);
            if (drawn) {
                // The entries are the tokens and a line break after each line but the last.
                const qsizetype entries =
                    std::accumulate(whole.lineTokenCounts.cbegin(), whole.lineTokenCounts.cend(),
                                    qsizetype(0)) +
                    whole.lines.size() - 1;
                QThreadPool::globalInstance()->start([drawn, random, entries, amount, spread] {
                    try {
                        drawn->set_value(WordSelection::selectHiddenWords(entries, amount, spread,
                                                                          false, *random));
                    } catch (...) {
                        drawn->set_exception(std::current_exception());
                    }
                });
            }
            // Without the word list the render numbers the tokens itself.
            if (!*dropped) {
                try {
                    whole.words = WordList::build(whole.lines);
                } catch (...) {
                }
            }
            return whole;
        });
    m_prepared = std::move(prepared);
}

std::optional<QString> PracticeSession::preparedText()
{
    if (!m_prepared)
        return std::nullopt;
    try {
        return m_prepared->text.get();
    } catch (...) {
        m_prepared.reset();
        throw;
    }
}

PracticeSession::PreparedText::~PreparedText()
{
    if (dropped)
        *dropped = true;
    if (whole.valid())
        whole.wait();
}

// --- laying out and rendering ----------------------------------------------------------------

void PracticeSession::setFont(const QFont &font)
{
    m_font = font;
    m_measure = std::make_unique<FontTextMeasure>(font);
    emit fontChanged(font);
}

void PracticeSession::replaceDisplayLines(QStringList lines, std::optional<WordList> words)
{
    // The old lines go once the engine has let them go.
    QStringList old = m_engine.displayLines();
    m_engine.setDisplayLines(std::move(lines), std::move(words));
    releaseLines(std::move(old));
}

void PracticeSession::rebuildDisplayLines(bool keepsHiddenWords, bool opensText)
{
    // The lines depend on the text, the font and the width alone; a resize that keeps the
    // width (a taller window, the bottom bar) need not lay a long text out again.
    const WrapKey key{m_currentText, m_font, m_textWidth()};
    std::unique_ptr<PendingLayout> dropped;
    if (m_pending) {
        // After a render that drew (Scramble), only the whole text's render leaves the
        // generator where the next render must find it: that rest is waited for, not dropped.
        if (m_pending->key == key || (m_pending->rendered && m_engine.state().scrambleFlag()))
            finishLayout();
        else
            dropped = dropPendingLayout();
    }
    // A layout prepared for other lines is of no more use.
    std::unique_ptr<PreparedText> prepared = std::move(m_prepared);
    std::optional<ParallelLayout::LaidOut> preparedWhole;
    m_preparedDraw.reset();
    if (prepared && !(key == m_lastWrap) && prepared->font == key.font &&
        prepared->width == key.width) {
        try {
            if (prepared->text.get() == key.text)
                preparedWhole = prepared->whole.get();
        } catch (...) {
            // Laid out here instead.
        }
        if (preparedWhole && prepared->draw) {
            m_preparedDraw = std::move(prepared->draw);
            m_preparedDraw->lines = preparedWhole->lines;
        }
        prepared.reset();
    }
    if (!(key == m_lastWrap)) {
        if (preparedWhole) {
            m_wholeLineStarts = std::move(preparedWhole->lineStarts);
            replaceDisplayLines(std::move(preparedWhole->lines), std::move(preparedWhole->words));
            m_lastWrap = key;
        } else if (!((keepsHiddenWords || opensText) &&
                     layOutVisibleFirst(key, dropped.get(), opensText))) {
            ParallelLayout::LaidOut whole =
                ParallelLayout::wrapBehind(ParallelLayout::front(), key.text, key.font, key.width);
            m_wholeLineStarts = std::move(whole.lineStarts);
            replaceDisplayLines(std::move(whole.lines), std::move(whole.words));
            m_lastWrap = key;
        }
    }
    // Until the next render the view shows the lines as laid out, untransformed, and can be
    // scrolled through already.
    m_linesRendered = false;
    emit displayLinesChanged();
}

bool PracticeSession::layOutVisibleFirst(const WrapKey &key, const PendingLayout *dropped,
                                         bool opensText)
{
    // Beginnings takes its range from the longest line of the whole text, and a render that
    // moves the amount into a new range chooses new hidden words from all of them. Kept hidden
    // words are those of a render of the lines before; Weak words first weighs the whole
    // text's display lines.
    const PracticeState &state = m_engine.state();
    if (!m_viewPlace || key.text.size() < visibleFirstSize || state.beginningsFlag() ||
        state.amountMaximum() != PracticeState::defaultAmountMaximum)
        return false;
    // While rendering is held nothing is drawn: only a text being opened is laid out first,
    // with no hidden words chosen, and it is shown as laid out.
    const bool held = state.renderSuspended();
    if (held && !opensText)
        return false;
    if (!opensText && (!m_engine.hasRendered() || !m_linesRendered))
        return false;
    if (opensText && state.weakWordsFirst() && Modes::takesWeakWordsFirst(state.activeMode()))
        return false;
    const ViewPlace place = m_viewPlace();

    // Whole paragraphs from the start, in chunks, until the lines reach the view's
    // top line (for a font-size change: the line of the anchor token) and some screens past
    // its end. Far down a long text that is most of it: the view's own lines cannot be known
    // before the lines above them.
    const QStringList &before = m_engine.displayLines();
    qsizetype guess = 0;
    const qsizetype beforeEnd =
        qMin(before.size(), qsizetype(place.topLine) + (screensPastTheView + 1) * place.rows);
    for (qsizetype i = 0; i < beforeEnd; ++i)
        guess += before.at(i).size() + 1;
    qsizetype chunk = leastStart + guess + guess / 16;
    const QStringView text(key.text);
    QStringList lines(QString{});
    qsizetype laidOut = 0;
    QByteArray starts(1, WordList::ParagraphStart);
    for (;;) {
        qsizetype end = laidOut + chunk;
        if (end >= text.size()) {
            end = text.size();
        } else {
            const qsizetype feed = text.indexOf(u'\n', end);
            end = feed < 0 ? text.size() : feed + 1;
        }
        QByteArray moreStarts;
        QStringList more = ParallelLayout::wrapDisplayLines(text.sliced(laidOut, end - laidOut),
                                                            key.font, key.width, 0, &moreStarts);
        more.removeFirst();
        starts.append(QByteArrayView(moreStarts).sliced(1));
        lines.append(std::move(more));
        laidOut = end;
        if (laidOut == text.size() || coversView(lines, place))
            break;
        chunk = std::max(leastStart, laidOut / 4);
    }
    if (laidOut == text.size()) {
        m_wholeLineStarts = std::move(starts);
        replaceDisplayLines(std::move(lines));
        m_lastWrap = key;
        return true;
    }

    auto pending = std::make_unique<PendingLayout>();
    pending->key = key;
    pending->start = lines;
    pending->mask = m_engine.mask();
    if (dropped) {
        pending->counter = dropped->counter;
        pending->quickRevealCounter = dropped->quickRevealCounter;
        pending->lineCount = dropped->lineCount;
    } else {
        pending->counter = m_engine.wordCounterCaption();
        pending->quickRevealCounter = m_engine.quickRevealCaption();
        pending->lineCount = m_engine.displayLines().size();
    }
    pending->restStart = laidOut;
    pending->startLineStarts = std::move(starts);
    // The same text laid out before gives its words, from the last render of its whole
    // layout or from the layout this one replaces.
    if (!opensText && dropped) {
        pending->previous = dropped->previous;
    } else if (!opensText && !m_wholeLineStarts.isEmpty()) {
        pending->previous = ParallelLayout::LaidOut{
            {}, {}, std::move(m_wholeLineStarts), m_engine.result().wordList};
    }
    m_wholeLineStarts.clear();
    if (opensText && !held)
        chooseHiddenWords(*pending);
    replaceDisplayLines(std::move(lines));
    m_pending = std::move(pending);
    // No render follows to start the rest after the paint.
    if (held)
        QCoreApplication::postEvent(this, new QEvent(startLaidOut), Qt::LowEventPriority);
    return true;
}

void PracticeSession::chooseHiddenWords(PendingLayout &pending)
{
    ++m_randomUses;
    // The whole text's entries are its tokens and a line break after each display line but the
    // last (the blank line in front has none): the draws are those of a render of the whole.
    pending.whole = ParallelLayout::wrapBehind(
        laidOutStart(pending), QStringView(pending.key.text).sliced(pending.restStart),
        pending.key.font, pending.key.width);
    const qsizetype lineCount = pending.whole->lines.size();
    const qsizetype entries = std::accumulate(pending.whole->lineTokenCounts.cbegin(),
                                              pending.whole->lineTokenCounts.cend(), qsizetype(0)) +
                              lineCount - 1;
    const PracticeState &state = m_engine.state();
    pending.mask = WordSelection::selectHiddenWords(entries, state.amount(), state.spreadEvenly(),
                                                    false, *m_random);
    pending.hiddenWordsChosen = true;
    pending.counter = PracticeEngine::counterCaptionFor(
        state, entries, std::count(pending.mask.cbegin(), pending.mask.cend(), true), 0);
    pending.quickRevealCounter = PracticeEngine::quickRevealCaptionFor(entries);
    pending.lineCount = lineCount;
    m_engine.keepMask(pending.mask);
}

bool PracticeSession::coversView(const QStringList &lines, const ViewPlace &place) const
{
    qsizetype top = place.topLine;
    if (m_fontSizeAnchor) {
        const QList<int> counts = WordList::build(lines).lineTokenCounts();
        top = ViewMetrics::topLineForAnchor(counts, *m_fontSizeAnchor);
        if (top >= counts.size())
            return false;
    }
    return lines.size() > top + qsizetype(screensPastTheView + 1) * std::max(1, place.rows);
}

ParallelLayout::LaidOut PracticeSession::laidOutStart(const PendingLayout &pending) const
{
    // The start's render counted its tokens already.
    QList<int> counts;
    if (pending.rendered) {
        counts = m_engine.result().wordList.lineTokenCounts();
    } else {
        counts.reserve(pending.start.size());
        for (const QString &line : pending.start)
            counts.append(WordList::tokenCount(line));
    }
    return {pending.start, std::move(counts), pending.startLineStarts, std::nullopt};
}

void PracticeSession::startRest(PendingLayout &pending)
{
    pending.rest = std::make_unique<ParallelLayout::Job>(
        laidOutStart(pending), pending.key.text, pending.restStart, pending.key.font,
        pending.key.width,
        [this] {
            QCoreApplication::postEvent(this, new QEvent(restLaidOut), Qt::LowEventPriority);
        },
        pending.previous);
}

std::unique_ptr<PracticeSession::PendingLayout> PracticeSession::dropPendingLayout()
{
    // The next layout keeps the hidden words of the whole text, not those of its start, and
    // lays out even where it comes back to the last whole layout's font and width.
    std::unique_ptr<PendingLayout> dropped = std::move(m_pending);
    if (dropped->rest)
        dropped->rest->cancel();
    m_engine.keepMask(dropped->mask);
    m_lastWrap = WrapKey{};
    return dropped;
}

void PracticeSession::finishLayout()
{
    if (m_pending)
        completeLayout();
}

void PracticeSession::customEvent(QEvent *event)
{
    if (event->type() == startLaidOut && m_pending && !m_pending->rest) {
        if (m_pending->whole)
            completeLayout();
        else
            startRest(*m_pending);
    } else if (event->type() == restLaidOut && m_pending && m_pending->rest &&
               m_pending->rest->isDone())
        completeLayout();
}

void PracticeSession::completeLayout()
{
    const std::unique_ptr<PendingLayout> pending = std::move(m_pending);
    ParallelLayout::LaidOut whole;
    if (pending->whole) {
        whole = std::move(*pending->whole);
    } else if (pending->rest) {
        whole = pending->rest->wait();
    } else {
        // Not begun while the window's thread was busy: that thread takes pieces too.
        whole = ParallelLayout::wrapBehind(
            laidOutStart(*pending), QStringView(pending->key.text).sliced(pending->restStart),
            pending->key.font, pending->key.width, pending->previous);
    }
    m_wholeLineStarts = std::move(whole.lineStarts);
    replaceDisplayLines(std::move(whole.lines), std::move(whole.words));
    m_engine.keepMask(pending->mask);
    m_lastWrap = pending->key;
    if (pending->rendered) {
        // Drawing again from where the start's render began draws exactly what one render of
        // the whole text would have, and leaves the generator where that render would.
        renderWith(false, *pending->startRandom);
        m_random = std::move(pending->startRandom);
    } else {
        m_linesRendered = false;
    }
    emit layoutCompleted();
    if (m_engine.displayLines().size() > trimmedLineCount)
        m_memoryTrim->start();
}

void PracticeSession::render(bool newHiddenWords)
{
    if (m_engine.state().renderSuspended())
        return;
    emit aboutToRender();
    if (m_pending && !m_pending->rendered) {
        m_pending->startRandom = m_random->clone();
        renderWith(newHiddenWords && !m_pending->hiddenWordsChosen, *m_random);
        m_pending->rendered = true;
        // After the paint: the pieces would take the cores and the memory the paint wants (a
        // rest started before it made the first paint later). An opened text's rest, laid out
        // already, is rendered right behind the window's paint request.
        if (m_pending->whole)
            QCoreApplication::postEvent(this, new QEvent(startLaidOut), Qt::LowEventPriority);
        else
            m_restStart->start();
    } else {
        renderWith(newHiddenWords, *m_random);
    }
    emit amountChanged(m_engine.state().amount());
    emit rendered();
}

void PracticeSession::renderWith(bool newHiddenWords, RandomSource &random)
{
    ++m_randomUses;
    guarded("render", [&] {
        m_ready = false;
        const auto ready = qScopeGuard([this] { m_ready = true; });
        m_engine.render(newHiddenWords, *m_measure, random);
        m_linesRendered = true;
    });
}

void PracticeSession::refresh(PracticeEvent event)
{
    const RenderPlan plan = renderPlanFor(event);
    // A render of the text's start alone would show the wrong counter; a new layout starts over.
    if (!plan.rebuildDisplayLines)
        finishLayout();
    if (plan.rebuildDisplayLines)
        rebuildDisplayLines(!plan.newHiddenWords, event == PracticeEvent::TextChosen);
    if (plan.render)
        render(plan.newHiddenWords);
    // The memory a long text's old lines and renders leave free is scattered over the threads
    // that made them; unless it goes back to the system, the resident memory keeps growing.
    if (m_engine.displayLines().size() > trimmedLineCount)
        m_memoryTrim->start();
}

// --- commands --------------------------------------------------------------------------------

void PracticeSession::selectMode(Mode mode)
{
    finishLayout();
    m_engine.state().selectMode(mode);
    emit activeModeChanged(mode);
    refresh(PracticeEvent::ModeSelected);
}

void PracticeSession::practiseEntries(
    Mode mode, const std::function<QList<qsizetype>(const QStringList &)> &choose)
{
    finishLayout();
    m_engine.state().selectMode(mode);
    emit activeModeChanged(mode);
    // The entries are those of the text as it is laid out now.
    if (!m_linesRendered)
        render(false);
    m_engine.hideEntries(choose(m_engine.displayLines()));
    render(false);
}

void PracticeSession::toggleSpread()
{
    finishLayout();
    PracticeState &state = m_engine.state();
    state.toggleSpreadEvenly();
    emit spreadEvenlyChanged(state.spreadEvenly());
    refresh(PracticeEvent::SpreadEvenlySwitched);
}

void PracticeSession::noteReveal(int line, int tokenIndex, bool wholeLine)
{
    const ShownLines &lines = m_engine.result().shownLines;
    if (line < 0 || line >= lines.size())
        return;
    const ShownLine shown = lines.at(line);
    QList<qsizetype> entries;
    if (wholeLine) {
        for (qsizetype j = 0; j < shown.tokens.size(); ++j)
            entries.append(shown.firstEntry + j);
    } else if (tokenIndex >= 0 && tokenIndex < shown.tokens.size()) {
        entries.append(shown.firstEntry + tokenIndex);
    }
    if (!entries.isEmpty())
        emit wordsRevealed(entries, wholeLine);
}

void PracticeSession::setWeakWordsFirst(bool on)
{
    finishLayout();
    PracticeState &state = m_engine.state();
    if (state.weakWordsFirst() == on)
        return;
    state.setWeakWordsFirst(on);
    emit weakWordsFirstChanged(on);
    refresh(PracticeEvent::WeakWordsFirstSwitched);
}

void PracticeSession::toggleWeakWordsFirst()
{
    setWeakWordsFirst(!m_engine.state().weakWordsFirst());
}

void PracticeSession::setAmount(int amount)
{
    finishLayout();
    if (m_engine.state().setAmount(amount))
        refresh(PracticeEvent::AmountChanged);
}

void PracticeSession::stepAmount(int delta)
{
    setAmount(m_engine.state().amount() + delta);
}

void PracticeSession::stepModeCycle(int delta)
{
    const int index = Modes::stepIndex(m_engine.state().modeIndex(), delta);
    selectMode(Modes::fromIndex(index));
}

void PracticeSession::changeFontSize(int size)
{
    emit fontSizeChanging();
    m_fontSize = size;
    QFont font = m_font;
    font.setPointSize(size);
    // The view keeps the token at its top there; the lines laid out first must reach it.
    if (m_viewPlace)
        m_fontSizeAnchor = ViewMetrics::fontSizeAnchor(m_engine.result().wordList.lineTokenCounts(),
                                                       m_viewPlace().topLine);
    setFont(font);
    refresh(PracticeEvent::FontSizeChanged);
    m_fontSizeAnchor.reset();
    emit fontSizeChanged(size);
}

void PracticeSession::enlargeFont()
{
    changeFontSize(ViewMetrics::enlargedFontSize(m_fontSize));
}

void PracticeSession::reduceFont()
{
    changeFontSize(ViewMetrics::reducedFontSize(m_fontSize));
}

void PracticeSession::resetFont()
{
    changeFontSize(ViewMetrics::resetFontSize);
}

void PracticeSession::startQuickReveal()
{
    finishLayout();
    if (m_quickRevealActive)
        return;
    m_quickRevealActive = true;
    emit quickRevealChanged(true);
}

void PracticeSession::endQuickReveal()
{
    if (!m_quickRevealActive)
        return;
    m_quickRevealActive = false;
    emit quickRevealChanged(false);
}

void PracticeSession::showText(const QString &title, const QString &text)
{
    m_currentTitle = title;
    m_currentText = text;
    emit titleChanged(title);
    emit textShown(title, text);
    refresh(PracticeEvent::TextChosen);
}

void PracticeSession::setLineNumbers(bool on)
{
    m_lineNumbers = on;
    emit lineNumbersChanged(on);
    refresh(PracticeEvent::LineNumbersSwitched);
}

void PracticeSession::setRevealWholeLine(bool on)
{
    finishLayout();
    m_revealWholeLine = on;
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeSession::setRevealOnClick(bool on)
{
    finishLayout();
    m_revealOnClick = on;
    emit revealOnClickChanged(on);
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeSession::setBold(bool on)
{
    finishLayout();
    QFont font = m_font;
    font.setBold(on);
    setFont(font);
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeSession::setItalic(bool on)
{
    finishLayout();
    QFont font = m_font;
    font.setItalic(on);
    setFont(font);
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeSession::applyColorScheme(const ColorScheme &scheme)
{
    setColors(scheme.textColor, scheme.backgroundColor, scheme.pictureIndex);
}

void PracticeSession::setColors(qint32 fontColor, qint32 backgroundColor, int backgroundImageIndex)
{
    m_fontColor = fontColor;
    m_backgroundColor = backgroundColor;
    m_backgroundImageIndex = backgroundImageIndex;
    emit colorsChanged();
}
