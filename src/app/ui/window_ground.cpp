#include "app/ui/window_ground.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

// Columns taken from each edge of the strip: the corner's curve and both rims fit inside.
int edgeWidth(qreal radius)
{
    return int(std::ceil(radius)) + 6;
}

// The strip's size for a window of the given size, or nothing where the window is drawn
// whole: no wider than the strip, or at a fractional ratio, which puts the right edge at a
// fraction of a pixel that differs with the width, so the strip's right edge would not be the
// window's.
std::optional<QSize> stripSize(QSize size, qreal ratio, qreal radius)
{
    const int stripWidth = 2 * edgeWidth(radius) + 1;
    if (size.width() <= stripWidth || ratio != std::round(ratio))
        return std::nullopt;
    return QSize(stripWidth, size.height());
}

QImage drawnStrip(QSize size, qreal ratio, qreal radius)
{
    QImage strip(size * int(ratio), QImage::Format_RGB32);
    strip.setDevicePixelRatio(ratio);
    QPainter painter(&strip);
    WindowGround::paint(painter, size, radius);
    return strip;
}

} // namespace

void WindowGround::paint(QPainter &painter, QSize size, qreal radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    const QRectF outer = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(52, 52, 52));
    ground.setColorAt(0.5, QColor(34, 34, 34));
    ground.setColorAt(1, QColor(24, 24, 24));
    QLinearGradient rim(0, 0, 0, size.height());
    rim.setColorAt(0, QColor(150, 150, 150));
    rim.setColorAt(1, QColor(80, 80, 80));
    painter.setPen(QPen(QBrush(rim), 3));
    painter.setBrush(ground);
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), radius, radius);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer.adjusted(3, 3, -3, -3), qMax(0.0, radius - 3),
                            qMax(0.0, radius - 3));
}

void WindowGround::prepare(QSize size, qreal ratio, qreal radius)
{
    if (const std::optional<QSize> strip = stripSize(size, ratio, radius)) {
        m_prepared = std::async(std::launch::async, [strip = *strip, ratio, radius] {
            return Strip{drawnStrip(strip, ratio, radius), radius};
        });
    }
}

void WindowGround::draw(QPainter &painter, QSize size, qreal ratio, qreal radius)
{
    if (m_prepared.valid())
        m_strip = m_prepared.get();
    const std::optional<QSize> strip = stripSize(size, ratio, radius);
    if (!strip) {
        paint(painter, size, radius);
        return;
    }
    if (m_strip.image.deviceIndependentSize() != QSizeF(*strip) ||
        m_strip.image.devicePixelRatio() != ratio || m_strip.radius != radius)
        m_strip = Strip{drawnStrip(*strip, ratio, radius), radius};
    const QImage &image = m_strip.image;
    const int edge = edgeWidth(radius);
    const int r = int(ratio);
    const int h = size.height();
    const int w = size.width();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, edge, h), image, QRect(0, 0, edge * r, h * r));
    painter.drawImage(QRect(edge, 0, w - 2 * edge, h), image, QRect(edge * r, 0, 1, h * r));
    painter.drawImage(QRect(w - edge, 0, edge, h), image,
                      QRect((edge + 1) * r, 0, edge * r, h * r));
    painter.restore();
}
