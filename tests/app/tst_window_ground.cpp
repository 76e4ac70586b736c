#include "app/ui/window_ground.h"

#include <QPainter>
#include <QTest>

// The window's ground put together from its strip looks exactly as the ground drawn whole,
// whatever the size, the corners and the pixel ratio, and after the size changes, also when a
// strip was prepared on a thread for the first size (or for other corners).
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
    // The corners a strip was prepared for before the first draw; none when negative.
    QTest::addColumn<qreal>("preparedRadius");
    const QList<QSize> sizes{{800, 600}, {840, 600}, {601, 977}, {1280, 800}, {2000, 1400}};
    for (const bool prepared : {false, true}) {
        const char *how = prepared ? ", prepared" : "";
        const auto as = [prepared](qreal radius) { return prepared ? radius : -1.0; };
        QTest::addRow("rounded%s", how) << sizes << 1 << 25.0 << as(25.0);
        QTest::addRow("rounded, ratio 2%s", how) << sizes << 2 << 25.0 << as(25.0);
        QTest::addRow("full screen%s", how) << sizes << 1 << 0.0 << as(0.0);
        QTest::addRow("narrower than the strip%s", how)
            << QList<QSize>{{40, 300}, {57, 57}} << 1 << 25.0 << as(25.0);
    }
    QTest::newRow("prepared rounded, drawn full screen") << sizes << 1 << 0.0 << 25.0;
}

void TestWindowGround::composed_equalsDrawnWhole()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(int, ratio);
    QFETCH(qreal, radius);
    QFETCH(qreal, preparedRadius);
    WindowGround ground;
    if (preparedRadius >= 0)
        ground.prepare(sizes.first(), ratio, preparedRadius);
    for (const QSize size : sizes) {
        const QImage composed = drawn(size, ratio, radius, &ground);
        const QImage whole = drawn(size, ratio, radius, nullptr);
        QVERIFY2(composed == whole,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
}

QTEST_MAIN(TestWindowGround)
#include "tst_window_ground.moc"
