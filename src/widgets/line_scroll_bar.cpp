/*
 * Shows and drives a vertical scroll bar in one of two looks fixed at construction. The light look
 * is left to Qt's style sheet engine, while the dark one is painted by hand over the rectangles
 * the current style reports. The view's position comes in through follow(), which takes the
 * numbers from LineScrolling::setup() and sets them with signals blocked.
 */
#include "widgets/line_scroll_bar.h"

#include "practice/line_scrolling.h"
#include "widgets/chrome_palette.h"

#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The light look's arrow pictures, which its style sheet names.
const auto upArrowPicture = u":/icons/scroll_up.svg"_s;
const auto downArrowPicture = u":/icons/scroll_down.svg"_s;

// Fills a triangle around the box's centre, its size taken from the shorter side. In a box 24 wide
// and 15 high, half is 5: the up arrow's base lies 2.5 below the centre and its tip 3.5 above, so
// it is 10 wide and 6 high.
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

LineScrollBar::LineScrollBar(Look look, QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
    , m_look(look)
{
    setFixedWidth(barWidth(look));
    setFocusPolicy(Qt::NoFocus);
    setSingleStep(1);
    if (look == Look::Dark) {
        // Promises Qt that each paint covers the whole bar, which the first fillRect() in
        // paintDark() keeps; pixels left out there would show stale content.
        setAttribute(Qt::WA_OpaquePaintEvent);
        return;
    }
    // The style sheet's pictures load Qt's SVG icon and image plugins at a light bar's first
    // paint; the first light bar made has them loaded on a thread while the window is built.
    static std::once_flag pluginsLoaded;
    // Only the first light bar of the process gets a valid future; in the other bars it stays
    // empty and there is nothing to wait for.
    std::call_once(pluginsLoaded, [this] {
        m_pluginsLoading = std::async(std::launch::async, [] {
            for (const QString &picture : {upArrowPicture, downArrowPicture}) {
                const QIcon icon(picture);
                QImageReader(picture).size();
            }
        });
    });
    // The top and bottom margins keep the thumb clear of the arrow buttons, which lie in those
    // margins through subcontrol-origin. grooveLength() counts on the same two lengths.
    setStyleSheet(uR"(
QScrollBar:vertical { background: %1; border: 1px solid %2; width: %3px;
                      margin: %4px 0 %4px 0; }
QScrollBar::handle:vertical { background: %2; min-height: 12px; margin: 1px; }
QScrollBar::add-line:vertical { background: %2; height: %4px; subcontrol-position: bottom;
                                subcontrol-origin: margin; border: 1px solid %2; }
QScrollBar::sub-line:vertical { background: %2; height: %4px; subcontrol-position: top;
                                subcontrol-origin: margin; border: 1px solid %2; }
QScrollBar::up-arrow:vertical { image: url(%5); width: 9px; height: 6px; }
QScrollBar::down-arrow:vertical { image: url(%6); width: 9px; height: 6px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)"_s.arg(ChromePalette::css(ChromePalette::silver), ChromePalette::css(ChromePalette::grey),
         QString::number(barWidth(Look::Light)), QString::number(arrowLength), upArrowPicture,
         downArrowPicture));
}

void LineScrollBar::follow(const LineViewExtent &view)
{
    const LineScrollSetup setup = LineScrolling::setup(view);
    {
        // Setting the range can emit valueChanged() too, when it clamps the old value. The range
        // must come before the value: with an old maximum of 10, a new value of 40 would be cut to
        // 10.
        const QSignalBlocker blocker(this);
        setRange(0, setup.maximum);
        setPageStep(setup.pageStep);
        setValue(setup.value);
    }
    setVisible(setup.visible);
}

void LineScrollBar::paintEvent(QPaintEvent *event)
{
    if (m_look == Look::Light)
        QScrollBar::paintEvent(event);
    else
        paintDark();
}

void LineScrollBar::paintDark()
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style places the arrows and the thumb; using its rectangles keeps painting and
    // mouse handling in agreement.
    const auto part = [&](QStyle::SubControl control) {
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    };

    QPainter painter(this);
    painter.fillRect(rect(), ChromePalette::panel);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor bar = ChromePalette::grey;
    const QColor arrow = isEnabled() ? bar : bar.darker(130);
    drawArrow(painter, part(QStyle::SC_ScrollBarSubLine), true, arrow);
    drawArrow(painter, part(QStyle::SC_ScrollBarAddLine), false, arrow);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (maximum() > minimum())
        painter.fillRect(part(QStyle::SC_ScrollBarSlider).adjusted(3, 1, -3, -1), bar);
    painter.setPen(bar);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk by one to keep them inside the bar.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
