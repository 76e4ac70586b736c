#include "widgets/picture_button.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// The picture at the size, in the pixels of the screen scale, on a transparent ground.
QImage drawn(const QString &svgPath, QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer(svgPath);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool fits(const QImage &image, QSize pixels, qreal ratio)
{
    return image.size() == pixels && qFuzzyCompare(image.devicePixelRatio(), ratio);
}

} // namespace

PictureButton::PictureButton(const QString &svgPath, QSize size, QWidget *parent)
    : ChromeButton(parent)
    , m_svgPath(svgPath)
    , m_size(size)
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    m_firstPicture = std::async(std::launch::async, drawn, svgPath, size, devicePixelRatioF());
}

void PictureButton::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_cache.size() != pixels || !qFuzzyCompare(m_cache.devicePixelRatio(), ratio)) {
        QImage picture = m_firstPicture.valid() ? m_firstPicture.get() : QImage();
        if (!fits(picture, pixels, ratio))
            picture = drawn(m_svgPath, size(), ratio);
        m_cache = QPixmap::fromImage(std::move(picture));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
}
