#include "widgets/picture_button.h"

#include <QPainter>
#include <QSvgRenderer>

PictureButton::PictureButton(const QString &svgPath, QSize size, QWidget *parent)
    : ChromeButton(parent)
    , m_renderer(new QSvgRenderer(svgPath, this))
    , m_size(size)
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    // Drawn once per size and screen scale, at the screen's own pixel density.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_cache.size() != pixels || !qFuzzyCompare(m_cache.devicePixelRatio(), ratio)) {
        m_cache = QPixmap(pixels);
        m_cache.setDevicePixelRatio(ratio);
        m_cache.fill(Qt::transparent);
        QPainter cachePainter(&m_cache);
        cachePainter.setRenderHint(QPainter::Antialiasing);
        m_renderer->render(&cachePainter, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
}
