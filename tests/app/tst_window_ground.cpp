#include "app/ui/window_ground.h"

#include <QPainter>
#include <QTest>

// The window's ground put together from its strip looks exactly as the ground drawn whole,
// whatever the size, the corners and the pixel ratio, and after the size changes.
class TestWindowGround : public QObject
{
    Q_OBJECT

private slots:
    void composed_equalsDrawnWhole_data();
    void composed_equalsDrawnWhole();
};

namespace {

QImage drawn(QSize size, int ratio, qreal radius, WindowGround *ground)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (ground)
        ground->draw(painter, size, ratio, radius);
    else
        WindowGround::paint(painter, size, radius);
    return image;
}

} // namespace

void TestWindowGround::composed_equalsDrawnWhole_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<qreal>("radius");
    const QList<QSize> sizes{{800, 600}, {840, 600}, {601, 977}, {1280, 800}, {2000, 1400}};
    QTest::newRow("rounded") << sizes << 1 << 25.0;
    QTest::newRow("rounded, ratio 2") << sizes << 2 << 25.0;
    QTest::newRow("full screen") << sizes << 1 << 0.0;
    QTest::newRow("narrower than the strip") << QList<QSize>{{40, 300}, {57, 57}} << 1 << 25.0;
}

void TestWindowGround::composed_equalsDrawnWhole()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(int, ratio);
    QFETCH(qreal, radius);
    WindowGround ground;
    for (const QSize size : sizes) {
        const QImage composed = drawn(size, ratio, radius, &ground);
        const QImage whole = drawn(size, ratio, radius, nullptr);
        QVERIFY2(composed == whole,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
}

QTEST_MAIN(TestWindowGround)
#include "tst_window_ground.moc"
