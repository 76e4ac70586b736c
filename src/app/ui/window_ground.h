#pragma once

#include <QImage>

#include <future>

class QPainter;
class QSize;

// The main window's ground: a dark vertical gradient with a lighter rim that follows the
// rounded shape. Antialiasing the whole window costs the raster engine milliseconds on every
// repaint, yet the ground's columns between the rounded corners are all alike; so only a strip
// as high as the window and just wider than its two corners is drawn, once per height, radius
// and pixel ratio, and every width is put together from its two edges and its middle column.
class WindowGround final
{
public:
    // The ground drawn directly, as the composed one looks.
    static void paint(QPainter &painter, QSize size, qreal radius);

    // Draws the strip for a window of the given size on a thread, for the next draw(): the
    // window's first paint then only puts it together.
    void prepare(QSize size, qreal ratio, qreal radius);

    // The ground of a window of the given size, drawn from the strip where the clip allows.
    void draw(QPainter &painter, QSize size, qreal ratio, qreal radius);

private:
    struct Strip
    {
        QImage image;
        qreal radius = -1;
    };

    Strip m_strip;
    // Its destructor waits for the thread, which must not outlive the application.
    std::future<Strip> m_prepared;
};
