/*
 * Keeps a strip on the bottom edge of its parent by filtering the parent's resize events; until
 * the first resize, placing it takes a call to pin().
 */
#include "widgets/foot_strip.h"

#include "widgets/chrome_palette.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

FootStrip::FootStrip(QWidget *view)
    : QWidget(view)
{
    // Otherwise the strip would show the cursor set on the view.
    setCursor(Qt::ArrowCursor);
    if (view)
        view->installEventFilter(this);
}

void FootStrip::pin()
{
    QWidget *view = parentWidget();
    if (!view)
        return;
    // A view 300 high gives y 246; one lower than the strip gives 0, so the strip's foot is cut
    // off, not its top.
    setGeometry(0, std::max(0, view->height() - stripHeight), view->width(), stripHeight);
    raise();
}

bool FootStrip::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the view is destroyed its pointer no longer names a view.
    if (event->type() == QEvent::Resize && watched == parentWidget())
        pin();
    return QWidget::eventFilter(watched, event);
}

void FootStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ChromePalette::overlayStrip);
}
