/*
 * Draws the slider by hand in one colour, from the state that QSlider keeps: the style is asked
 * only where the handle is, and groove, ticks and knob are painted around that place. A new colour
 * takes effect through the repaint it requests.
 */
#include "app/ui/amount_track_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

AmountTrackBar::AmountTrackBar(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(1, 10);
    setValue(1);
    setSingleStep(1);
    setPageStep(1);
    setTickInterval(1);
    setTickPosition(QSlider::TicksBelow);
    // The arrow keys belong to the window's key dispatcher, never to the slider itself.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void AmountTrackBar::setBarColor(const QColor &color)
{
    m_color = color;
    update();
}

void AmountTrackBar::paintEvent(QPaintEvent *)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The groove runs between the centres of the handle's end positions, so that each tick
    // stands under the handle's centre at that value.
    const int half = handle.width() / 2;
    const int left = half;
    const int right = width() - half - 1;
    const int grooveY = 6;
    painter.setPen(QPen(m_color.darker(160), 1));
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRoundedRect(QRectF(left - 2, grooveY - 2, right - left + 4, 4), 2, 2);

    painter.setPen(QPen(m_color, 1));
    const int span = maximum() - minimum();
    // The step is at least 1, because a tick interval of 0 would never end the loop.
    for (int v = minimum(); v <= maximum(); v += qMax(1, tickInterval())) {
        // With a handle 11 wide in a bar 151 wide, left is 5 and right 145, so value 4 of 1 to 10
        // stands at 5 + 140 * 3 / 9, about 51.7. An empty range puts its one tick at the left end.
        const qreal x = span > 0 ? left + qreal(right - left) * (v - minimum()) / span : left;
        painter.drawLine(QPointF(x + 0.5, height() - 5), QPointF(x + 0.5, height() - 1));
    }

    const qreal cx = handle.center().x() + 0.5;
    QPainterPath knob;
    knob.moveTo(cx - 5, 1);
    knob.lineTo(cx + 5, 1);
    knob.lineTo(cx + 5, 10);
    knob.lineTo(cx, 14);
    knob.lineTo(cx - 5, 10);
    knob.closeSubpath();
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(isSliderDown() ? m_color.lighter(115) : m_color);
    painter.drawPath(knob);
}
