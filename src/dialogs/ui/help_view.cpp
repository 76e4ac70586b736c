/*
 * Wraps paragraphs into display lines, paints them from the top line down and scrolls by whole
 * lines. The layout is lazy: new text, a resize or a font change marks it stale, and
 * ensureLayout() rebuilds m_layouts and m_lines together when a method next needs them. Changes of
 * the top line go through setTopLine(), which clamps, repaints and signals.
 */
#include "dialogs/ui/help_view.h"

#include "practice/line_scrolling.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

HelpView::HelpView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Painted whole with its own colours, so that a style sheet up the tree cannot change them.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

HelpView::~HelpView() = default;

void HelpView::setText(const QString &text)
{
    static const QRegularExpression lineEnd(u"\r\n|\n|\r"_s);
    m_paragraphs = text.split(lineEnd);
    invalidateLayout();
    setTopLine(0);
    // Needed because setTopLine(0) returns early when the top line is already 0; in that case no
    // signal goes out either.
    update();
}

void HelpView::setColors(const QColor &text, const QColor &background)
{
    m_textColor = text;
    m_background = background;
    update();
}

QString HelpView::text() const
{
    return m_paragraphs.join(u"\r\n"_s);
}

int HelpView::lineCount() const
{
    ensureLayout();
    return int(m_lines.size());
}

int HelpView::lineHeight() const
{
    // At least 1, because visibleLineCount() divides by it.
    return qMax(1, QFontMetrics(font()).lineSpacing());
}

int HelpView::visibleLineCount() const
{
    return height() / lineHeight();
}

QString HelpView::displayLine(int line) const
{
    ensureLayout();
    if (line < 0 || line >= m_lines.size())
        return {};
    // A display line is stored as a paragraph index and a line index within that paragraph's
    // layout; textStart() counts from the start of the paragraph.
    const LineRef ref = m_lines.at(line);
    const QTextLine textLine = m_layouts[ref.paragraph]->lineAt(ref.line);
    return m_paragraphs.at(ref.paragraph).mid(textLine.textStart(), textLine.textLength());
}

int HelpView::maximumTopLine() const
{
    return LineScrolling::lastTopLine(lineCount(), visibleLineCount());
}

void HelpView::setTopLine(int line)
{
    line = qBound(0, line, maximumTopLine());
    if (line == m_topLine)
        return;
    m_topLine = line;
    update();
    emit topLineChanged(m_topLine);
}

void HelpView::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(m_textColor);
    const int h = lineHeight();
    // Runs while y is inside the view, so a line cut by the bottom edge is painted although
    // visibleLineCount() leaves it out.
    for (int i = m_topLine, y = 0; i < m_lines.size() && y < height(); ++i, y += h) {
        const LineRef ref = m_lines.at(i);
        const QTextLine textLine = m_layouts[ref.paragraph]->lineAt(ref.line);
        // draw() adds the line's own offset within its paragraph, so that is taken off first: a
        // line at 32 is drawn from y - 32 and lands at y.
        textLine.draw(&painter, QPointF(sideMargin, y - textLine.y()));
    }
}

void HelpView::resizeEvent(QResizeEvent *)
{
    invalidateLayout();
    // A wider view may need fewer lines: keep the top line within the new range.
    setTopLine(m_topLine);
}

void HelpView::wheelEvent(QWheelEvent *event)
{
    // Whole notches scroll; a touchpad's small steps add up until they make one.
    m_wheelRemainder += event->angleDelta().y();
    // Division rounds towards zero, so both directions behave alike: with 120 to a notch, -250
    // gives -2 notches and leaves -10.
    const int notches = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        setTopLine(m_topLine - notches * QApplication::wheelScrollLines());
    event->accept();
}

void HelpView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        invalidateLayout();
        setTopLine(m_topLine);
    }
    QWidget::changeEvent(event);
}

void HelpView::invalidateLayout()
{
    // ensureLayout() works with a width of at least 1, so -1 never matches and forces a rebuild.
    m_layoutWidth = -1;
}

void HelpView::ensureLayout() const
{
    const int width = qMax(1, this->width() - 2 * sideMargin);
    if (width == m_layoutWidth)
        return;
    m_layoutWidth = width;
    m_layouts.clear();
    m_lines.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFont viewFont = font();
    for (int p = 0; p < m_paragraphs.size(); ++p) {
        auto layout = std::make_unique<QTextLayout>(m_paragraphs.at(p), viewFont);
        layout->setTextOption(option);
        layout->beginLayout();
        qreal y = 0;
        int count = 0;
        // An empty paragraph still yields one valid line, which keeps blank lines in the text.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The width decides where the line breaks, so it must be set before the height is read
            // or the next line is created.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            m_lines.append({p, count++});
        }
        layout->endLayout();
        m_layouts.push_back(std::move(layout));
    }
}
