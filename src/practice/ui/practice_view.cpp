/*
 * Paints a window of display lines, counted from a top line, and turns wheel, key and mouse input
 * into scrolling or signals. Lines are held in one of two forms, and m_plain tells which list
 * counting, comparing and painting read. Scrolling goes through setTopLine, which clamps, repaints
 * and signals. A paint passes the exposed rows to paintToken, which cuts a token into runs of one
 * style; laidOut supplies a kept layout for a run and drawRun sets it on the baseline. That cache
 * changes inside const painting methods and lives on from one paint to the next.
 */
#include "practice/ui/practice_view.h"

#include "practice/format_marks.h"
#include "practice/line_scrolling.h"
#include "practice/practice_session.h"
#include "widgets/banded_paint.h"
#include "widgets/object_names.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MainForm;

namespace {

// Behind the marked lines: the text's colour, faint, so that it shows on any background.
constexpr int markedLineAlpha = 40;

// Format switches and token ends never show as glyphs.
bool isFormatCode(char16_t c)
{
    return c == FormatMarks::tokenEnd || FormatMarks::isSwitch(c);
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

enum class RunStyle { Plain, Covered, Digit };

// Enough for the tokens of many screens; beyond it the laid-out tokens start over.
constexpr qsizetype layoutCacheLimit = 5000;

} // namespace

PracticeView::PracticeView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::practiceView);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // Qt does not erase the background first, so paintEvent must begin by filling the exposed
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(PracticeSession::initialFont());
}

// The comparison has to come before m_lines is replaced, while the old rows and top line still
// stand. The flag for lines to come is cleared before setTopLine, so clamping to the new length
// cannot ask for the rest; a caller setting only the start of a text has to raise the flag after
// this call.
void PracticeView::setLines(const ShownLines &lines)
{
    // The whole text's lines after its start's (a long text's rest) show the same rows: the
    // view is not painted again for them.
    const bool same = !m_plain && showsSameRows(lines);
    m_linesToCome = false;
    m_plain = false;
    m_plainLines.clear();
    m_lines = lines;
    setTopLine(m_topLine);
    if (!same)
        update();
}

// Switching over from rendered lines counts as a change even if the text is equal, because same
// needs m_plain to be set already. Emptying m_lines lets go of the render's shared lines.
void PracticeView::setPlainLines(const QStringList &lines)
{
    const bool same = m_plain && showsSameRows(lines);
    m_linesToCome = false;
    m_plain = true;
    m_plainLines = lines;
    m_lines = ShownLines();
    setTopLine(m_topLine);
    if (!same)
        update();
}

// One pixel is taken off so that a row starting exactly at the lower edge is not counted. With
// rows 30 high, a height of 90 gives 89 / 30 = 2 rows after the top one, a height of 91 gives 3.
int PracticeView::lastRowShown() const
{
    return m_topLine + qMax(0, height() - 1) / lineHeight();
}

// Rows on screen are the same when each is present in both lists and equal by sameRow, or
// past the end of both.
template<typename Lines, typename SameRow>
bool PracticeView::sameRowsShown(const Lines &shown, const Lines &next, SameRow sameRow) const
{
    for (int i = m_topLine; i <= lastRowShown(); ++i) {
        const bool here = i < shown.size();
        if (here != (i < next.size()))
            return false;
        if (!here)
            break;
        if (!sameRow(shown.at(i), next.at(i)))
            return false;
    }
    return true;
}

bool PracticeView::showsSameRows(const ShownLines &lines) const
{
    // Only what paintToken uses is compared, offset and text; a differing width alone changes
    // nothing on screen.
    return sameRowsShown(m_lines, lines, [](const ShownLine &shown, const ShownLine &next) {
        return std::equal(shown.tokens.cbegin(), shown.tokens.cend(), next.tokens.cbegin(),
                          next.tokens.cend(), [](const ShownToken &a, const ShownToken &b) {
                              return a.x == b.x && a.text == b.text;
                          });
    });
}

bool PracticeView::showsSameRows(const QStringList &lines) const
{
    return sameRowsShown(m_plainLines, lines, std::equal_to<>());
}

ShownLines PracticeView::lines() const
{
    return m_plain ? ShownLines::plain(m_plainLines) : m_lines;
}

int PracticeView::lineHeight() const
{
    return qMax(1, QFontMetrics(font()).height());
}

int PracticeView::linesThatFit() const
{
    return height() / lineHeight();
}

int PracticeView::maximumTopLine() const
{
    return LineScrolling::lastTopLine(lineCount(), linesThatFit());
}

void PracticeView::setTopLine(int line)
{
    if (m_linesToCome && line >= maximumTopLine()) {
        m_linesToCome = false;
        emit restWanted();
    }
    const int clamped = qBound(0, line, maximumTopLine());
    if (clamped == m_topLine)
        return;
    m_topLine = clamped;
    update();
    emit topLineChanged(m_topLine);
}

void PracticeView::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void PracticeView::setMarkedLines(const QList<int> &lines)
{
    if (lines == m_markedLines)
        return;
    m_markedLines = lines;
    update();
}

void PracticeView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void PracticeView::setBackgroundPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PracticeView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const int h = lineHeight();
    painter.fillRect(event->rect(), m_backgroundColor);
    if (!m_picture.isNull()) {
        BandedPaint::paint(painter, event->rect(), [&] {
            // The tiles move with the text, as if the picture lay under the whole document.
            painter.setBrushOrigin(0, -((qint64(m_topLine) * h) % m_picture.height()));
            painter.fillRect(event->rect(), QBrush(m_picture));
        });
    }

    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const qreal ascent = metrics.ascent();
    // The runs inside a token are measured in the painter's font, which follows the device.
    const QFontMetricsF runMetrics(painter.font());
    const int first = m_topLine + qMax(0, event->rect().top() / h);
    const int last = qMin(lineCount() - 1, m_topLine + event->rect().bottom() / h);
    if (!m_markedLines.isEmpty()) {
        QColor band = m_textColor;
        band.setAlpha(markedLineAlpha);
        // Bands are filled before the text so that they lie beneath it. Marked lines may be in any
        // order or lie outside the text, since the range test drops them.
        for (int line : m_markedLines) {
            if (line >= first && line <= last)
                painter.fillRect(QRect(0, (line - m_topLine) * h, width(), h), band);
        }
    }
    for (int i = first; i <= last; ++i) {
        const qreal baseline = (i - m_topLine) * h + ascent;
        // A cover mark pair never spans tokens, but a stray mark must not leak to the next line.
        bool covered = false;
        if (m_plain) {
            if (const QString &text = m_plainLines.at(i); !text.isEmpty())
                paintToken(painter, runMetrics, text, margin, baseline, covered);
            continue;
        }
        const ShownLine line = m_lines.at(i);
        for (const ShownToken &token : line.tokens)
            paintToken(painter, runMetrics, token.text, margin + token.x, baseline, covered);
    }
}

// Walks the token and flushes the gathered run whenever the style changes. A covered "a1" between
// two marks becomes "a" as Covered and "1" as Digit, both highlighted. The covered flag belongs to
// the caller and carries over to the next token of the line, while x is a copy that moves on by
// the advance of each run.
void PracticeView::paintToken(QPainter &painter, const QFontMetricsF &metrics, const QString &token,
                              qreal x, qreal baseline, bool &covered) const
{
    // Most tokens are one plain run: painted as they are, without measuring the run first.
    if (!covered && std::none_of(token.cbegin(), token.cend(), [](QChar ch) {
            return isFormatCode(ch.unicode()) || isAsciiDigit(ch.unicode());
        })) {
        painter.setPen(m_textColor);
        drawRun(painter, laidOut(token, painter), x, baseline);
        return;
    }

    const qreal top = baseline - metrics.ascent();
    const qreal height = metrics.height();
    QString run;
    RunStyle runStyle = RunStyle::Plain;

    // The last run's advance is needed only for its highlight.
    auto flush = [&](bool last) {
        if (run.isEmpty())
            return;
        LaidOutRun &laid = laidOut(run, painter);
        // A negative advance means not yet measured. It may stay so for a last plain run, since
        // nothing is placed after it; the same cached run is measured later if it turns up where
        // its advance matters.
        if (!(last && runStyle == RunStyle::Plain) && laid.advance < 0)
            laid.advance = metrics.horizontalAdvance(run);
        const qreal advance = laid.advance;
        if (runStyle != RunStyle::Plain)
            painter.fillRect(QRectF(x, top, advance, height), FormatMarks::coverBackground);
        painter.setPen(runStyle == RunStyle::Digit     ? FormatMarks::coverDigit
                       : runStyle == RunStyle::Covered ? FormatMarks::coverText
                                                       : m_textColor);
        drawRun(painter, laid, x, baseline);
        x += advance;
        run.clear();
    };

    for (const QChar ch : token) {
        const char16_t c = ch.unicode();
        // The run before the mark is flushed first, while it still has its old style.
        if (c == FormatMarks::coverMark) {
            flush(false);
            covered = !covered;
            continue;
        }
        // Skipped without a flush, so the characters on both sides stay in one run and are shaped
        // together.
        if (isFormatCode(c))
            continue;
        // Digits come first, so they get the digit colours whether covered or not.
        const RunStyle style = isAsciiDigit(c) ? RunStyle::Digit
                               : covered       ? RunStyle::Covered
                                               : RunStyle::Plain;
        if (style != runStyle) {
            flush(false);
            runStyle = style;
        }
        run.append(ch);
    }
    flush(true);
}

// The reference points into a hash, where a later insertion or clearing can invalidate it, so it
// must be used before the next call. The key is the text alone; that works because a new font
// empties the caches and each direction has its own.
PracticeView::LaidOutRun &PracticeView::laidOut(const QString &text, const QPainter &painter) const
{
    const QFont &font = painter.font();
    if (!(font == m_layoutFont)) {
        for (QHash<QString, LaidOutRun> &layouts : m_layouts)
            layouts.clear();
        m_layoutFont = font;
    }
    const Qt::LayoutDirection direction = painter.layoutDirection();
    QHash<QString, LaidOutRun> &layouts = m_layouts.at(std::size_t(direction));
    // Clearing comes before the look-up, so the entry returned is never the one thrown away.
    if (layouts.size() > layoutCacheLimit)
        layouts.clear();
    LaidOutRun &run = layouts[text];
    if (!run.layout) {
        // One line, never wrapped, in the direction a painter gives its own text.
        run.layout = std::make_shared<QTextLayout>(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(direction);
        run.layout->setTextOption(option);
        // Without this QTextLayout drops most of its shaping data at endLayout and would have to
        // shape the text again for drawing.
        run.layout->setCacheEnabled(true);
        run.layout->beginLayout();
        run.layout->createLine();
        run.layout->endLayout();
    }
    return run;
}

// A layout is drawn from its top, not its baseline. Taking off the line's own ascent keeps runs
// level even where a substitute font makes a line taller.
void PracticeView::drawRun(QPainter &painter, const LaidOutRun &run, qreal x, qreal baseline)
{
    run.layout->draw(&painter, QPointF(x, baseline - run.layout->lineAt(0).ascent()));
}

// Three deltas of 50 add up to 150: one notch, three lines up, and 30 kept for later. Division
// truncates towards zero, so -150 likewise gives -1 and keeps -30.
void PracticeView::wheelEvent(QWheelEvent *event)
{
    // Whole lines only: three per notch, fine-grained wheels add up to a notch first.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0)
        setTopLine(m_topLine - notches * 3);
    event->accept();
}

void PracticeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The window's key dispatcher has already used them.
        event->accept();
        return;
    case Qt::Key_PageUp:
        // A page is one line less than fits, so one line stays in sight for the reader: with 20
        // that fit, the view moves 19. The lower bound of 1 keeps paging moving in a very low
        // view.
        setTopLine(m_topLine - qMax(1, linesThatFit() - 1));
        event->accept();
        return;
    case Qt::Key_PageDown:
        setTopLine(m_topLine + qMax(1, linesThatFit() - 1));
        event->accept();
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            setTopLine(0);
            event->accept();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            // Past any end, so that lines still to come are counted too.
            setTopLine(std::numeric_limits<int>::max());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PracticeView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->position().toPoint());
    event->accept();
}

void PracticeView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    emit mousePressed(event->position().toPoint(), event->button());
    event->accept();
}

void PracticeView::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->position().toPoint(), event->button());
    event->accept();
}

// Qt sends the second press of a double click as this event instead of a press; passing it on
// gives listeners a press for each release.
void PracticeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

// A new font changes the line height and with it the last top line, so the current one is clamped
// again.
void PracticeView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        setTopLine(m_topLine);
    QWidget::changeEvent(event);
}

void PracticeView::focusInEvent(QFocusEvent *)
{}

void PracticeView::focusOutEvent(QFocusEvent *)
{}

void PracticeView::leaveEvent(QEvent *event)
{
    emit pointerLeft();
    QWidget::leaveEvent(event);
}
