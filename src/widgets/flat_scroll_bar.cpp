/*
 * Replaces only the painting of QScrollBar: the style still decides where the parts lie, and the
 * base class still handles the mouse and the value. Painting goes from the ground through arrows
 * and thumb to the border, which comes last so that nothing covers it.
 */
#include "widgets/flat_scroll_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
// Draws a triangle centred in the box, sized by its shorter side. In a 15 by 15 box half is 5, so
// the base is 10 wide and the tip lies 2.5 + 3.5 = 6 from it.
void drawArrow(QPainter &painter, const QRectF &box, bool up, const QColor &color)
{
    const qreal half = std::min(box.width(), box.height()) / 3.0;
    const QPointF c = box.center();
    QPainterPath path;
    if (up) {
        path.moveTo(c.x() - half, c.y() + half / 2);
        path.lineTo(c.x() + half, c.y() + half / 2);
        path.lineTo(c.x(), c.y() - half / 2 - 1);
    } else {
        path.moveTo(c.x() - half, c.y() - half / 2);
        path.lineTo(c.x() + half, c.y() - half / 2);
        path.lineTo(c.x(), c.y() + half / 2 + 1);
    }
    path.closeSubpath();
    painter.fillPath(path, color);
}
} // namespace

FlatScrollBar::FlatScrollBar(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FlatScrollBar::setColors(const QColor &bar, const QColor &background, const QColor &border)
{
    m_bar = bar;
    m_background = background;
    m_border = border;
    update();
}

void FlatScrollBar::paintEvent(QPaintEvent *)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style places the arrows and the thumb; using its rectangles keeps painting and
    // mouse handling in agreement.
    const auto part = [&](QStyle::SubControl control) {
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    };

    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // Smooths the arrows' slanted edges only; it is switched off again before the thumb and
    // border.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor arrow = isEnabled() ? m_bar : m_bar.darker(130);
    drawArrow(painter, part(QStyle::SC_ScrollBarSubLine), true, arrow);
    drawArrow(painter, part(QStyle::SC_ScrollBarAddLine), false, arrow);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With nothing to scroll no thumb is drawn. The insets make the drawn thumb narrower than the
    // area the style assigns to it.
    if (maximum() > minimum())
        painter.fillRect(part(QStyle::SC_ScrollBarSlider).adjusted(3, 1, -3, -1), m_bar);
    painter.setPen(m_border);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
