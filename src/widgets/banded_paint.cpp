/*
 * Splits a repaint into clipped bands and runs the same callback for each, so the callback must
 * draw the same picture on every call.
 */
#include "widgets/banded_paint.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace BandedPaint {

void paint(QPainter &painter, const QRegion &region, const std::function<void()> &paint)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    if (ratio != std::round(ratio) || ratio < 1) {
        paint();
        return;
    }
    // At ratio 2 a band is 46 / 2 = 23 logical rows; above ratio 46 the quotient is 0, and the
    // loop would never advance without the 1.
    const int rows = std::max(1, deviceRows / int(ratio));
    for (const QRect &rect : region) {
        for (int top = rect.top(); top <= rect.bottom(); top += rows) {
            painter.save();
            painter.setClipRect(
                QRect(rect.left(), top, rect.width(), std::min(rows, rect.bottom() + 1 - top)));
            paint();
            painter.restore();
        }
    }
}

} // namespace BandedPaint
