#include "app/ui/window_ground.h"
#include "widgets/banded_paint.h"

#include <QPainter>
#include <QRegion>
#include <QTest>

// Painting in bands leaves the same pixels as painting the region at once: antialiased and
// translucent strokes, wide outlines, gradients and tiled pictures, at integer and fractional
// pixel ratios; the bands tile the region without overlapping, none taller than its rows.
class TestBandedPaint : public QObject
{
    Q_OBJECT

private slots:
    void banded_equalsPaintedAtOnce_data();
    void banded_equalsPaintedAtOnce();
};

namespace {

constexpr QSize canvas(320, 260);

// A window's ground with its rim, two outlines round a panel, and a picture tiled from an
// origin that is not the canvas's.
void paintScene(QPainter &painter)
{
    WindowGround::paint(painter, canvas, 25);
    const QRect panel(46, 43, 200, 150);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(73, 73, 73), 2));
    painter.drawRect(panel.adjusted(0, 0, 1, 1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(panel.adjusted(-1, -1, 0, 0));
    QImage tile(3, 5, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, qRgb(40 * x, 50 * y, 90));
    }
    painter.setBrushOrigin(0, -7);
    painter.fillRect(QRect(10, 200, 290, 55), QBrush(tile));
}

QImage blank(qreal ratio)
{
    QImage image((QSizeF(canvas) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

} // namespace

void TestBandedPaint::banded_equalsPaintedAtOnce_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRegion>("region");
    // The ground round a panel: four rectangles, the tall ones cut into many bands.
    const QRegion frame = QRegion(QRect(QPoint(0, 0), canvas)) - QRegion(46, 43, 200, 150);
    QTest::newRow("frame") << 1.0 << frame;
    QTest::newRow("frame, ratio 2") << 2.0 << frame;
    QTest::newRow("frame, ratio 3") << 3.0 << frame;
    QTest::newRow("frame, ratio 1.5 (one call)") << 1.5 << frame;
    QTest::newRow("odd rows") << 1.0 << QRegion(7, 13, 301, 233);
    QTest::newRow("one row") << 2.0 << QRegion(0, 101, 320, 1);
    QTest::newRow("whole") << 1.0 << QRegion(QRect(QPoint(0, 0), canvas));
}

void TestBandedPaint::banded_equalsPaintedAtOnce()
{
    QFETCH(qreal, ratio);
    QFETCH(QRegion, region);

    QImage atOnce = blank(ratio);
    {
        QPainter painter(&atOnce);
        painter.setClipRegion(region);
        paintScene(painter);
    }

    QImage banded = blank(ratio);
    QRegion covered;
    qint64 bandArea = 0;
    {
        QPainter painter(&banded);
        // Outside the region nothing is painted: the region is the painter's only clip there.
        if (ratio != int(ratio))
            painter.setClipRegion(region);
        BandedPaint::paint(painter, region, [&] {
            if (painter.hasClipping() && ratio == int(ratio)) {
                const QRect band = painter.clipBoundingRect().toRect();
                QVERIFY2(band.height() * ratio <= BandedPaint::deviceRows,
                         qPrintable(QString::number(band.height())));
                covered += band;
                bandArea += qint64(band.width()) * band.height();
            }
            paintScene(painter);
        });
    }
    if (ratio == int(ratio)) {
        QVERIFY((covered ^ region).isEmpty());
        qint64 regionArea = 0;
        for (const QRect &rect : region)
            regionArea += qint64(rect.width()) * rect.height();
        QCOMPARE(bandArea, regionArea);
    }
    QVERIFY(banded == atOnce);
}

QTEST_MAIN(TestBandedPaint)
#include "tst_banded_paint.moc"
