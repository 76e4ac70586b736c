#include "practice/practice_session.h"

#include "practice/font_text_measure.h"
#include "practice/guarded.h"
#include "practice/parallel_layout.h"
#include "practice/random_source.h"
#include "practice/view_metrics.h"
#include "settings/color_scheme.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {
// With more display lines than this, the free memory goes back to the system when the user
// pauses for this long.
constexpr qsizetype trimmedLineCount = 5000;
constexpr int memoryTrimDelayMs = 400;
} // namespace

PracticeSession::PracticeSession(QObject *parent)
    : QObject(parent)
    , m_random(std::make_unique<SeededRandomSource>())
    , m_textWidth([] { return 0; })
    , m_memoryTrim(new QTimer(this))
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
}

PracticeSession::~PracticeSession() = default;

QFont PracticeSession::initialFont()
{
    QFont font(u"Courier New"_s);
    font.setPointSize(Settings::initialFontSize);
    // As a widget would show it: what the face does not say comes from the application font.
    return font.resolve(QGuiApplication::font());
}

void PracticeSession::setRandomSource(std::unique_ptr<RandomSource> random)
{
    if (random)
        m_random = std::move(random);
}

void PracticeSession::setTextWidthSource(std::function<int()> source)
{
    if (source)
        m_textWidth = std::move(source);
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
    PracticeState &state = m_engine.state();
    state.setRenderSuspended(false);
    selectMode(Modes::fromIndex(state.modeIndex()));
    setAmount(amount);
}

// --- laying out and rendering ----------------------------------------------------------------

void PracticeSession::setFont(const QFont &font)
{
    m_font = font;
    m_measure = std::make_unique<FontTextMeasure>(font);
    emit fontChanged(font);
}

void PracticeSession::rebuildDisplayLines()
{
    // The lines depend on the text, the font and the width alone; a resize that keeps the
    // width (a taller window, the bottom bar) need not lay a long text out again.
    const WrapKey key{m_currentText, m_font, m_textWidth()};
    if (!(key == m_lastWrap)) {
        m_engine.setDisplayLines(ParallelLayout::wrapDisplayLines(key.text, key.font, key.width));
        m_lastWrap = key;
    }
    // Until the next render the view shows the lines as laid out, untransformed, and can be
    // scrolled through already.
    m_linesRendered = false;
    emit displayLinesChanged();
}

void PracticeSession::render(bool newHiddenWords)
{
    if (m_engine.state().renderSuspended())
        return;
    emit aboutToRender();
    guarded("render", [&] {
        m_ready = false;
        const auto ready = qScopeGuard([this] { m_ready = true; });
        m_engine.render(newHiddenWords, *m_measure, *m_random);
        m_linesRendered = true;
    });
    emit amountChanged(m_engine.state().amount());
    emit rendered();
}

void PracticeSession::refresh(PracticeEvent event)
{
    const RenderPlan plan = renderPlanFor(event);
    if (plan.rebuildDisplayLines)
        rebuildDisplayLines();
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
    m_engine.state().selectMode(mode);
    emit activeModeChanged(mode);
    refresh(PracticeEvent::ModeSelected);
}

void PracticeSession::practiseEntries(
    Mode mode, const std::function<QList<qsizetype>(const QStringList &)> &choose)
{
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
    PracticeState &state = m_engine.state();
    state.toggleSpreadEvenly();
    emit spreadEvenlyChanged(state.spreadEvenly());
    refresh(PracticeEvent::SpreadEvenlySwitched);
}

void PracticeSession::noteReveal(int line, int tokenIndex, bool wholeLine)
{
    const QList<ShownLine> &lines = m_engine.result().shownLines;
    if (line < 0 || line >= lines.size())
        return;
    const ShownLine &shown = lines.at(line);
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
    setFont(font);
    refresh(PracticeEvent::FontSizeChanged);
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
    m_revealWholeLine = on;
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeSession::setRevealOnClick(bool on)
{
    m_revealOnClick = on;
    emit revealOnClickChanged(on);
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeSession::setBold(bool on)
{
    QFont font = m_font;
    font.setBold(on);
    setFont(font);
    refresh(PracticeEvent::DisplayOptionSwitched);
}

void PracticeSession::setItalic(bool on)
{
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
