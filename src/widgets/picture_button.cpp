#include "widgets/picture_button.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>

#include <memory>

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

// One thread draws the first pictures of all buttons in turn: a thread each would cost more
// in making the threads than the pictures take.
QThreadPool &pictureThread()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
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
    auto promise = std::make_shared<std::promise<QImage>>();
    m_firstPicture = promise->get_future();
    pictureThread().start([promise, svgPath, size, ratio = devicePixelRatioF()] {
        promise->set_value(drawn(svgPath, size, ratio));
    });
}

PictureButton::~PictureButton()
{
    // The drawing must not outlive the application.
    if (m_firstPicture.valid())
        m_firstPicture.wait();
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
