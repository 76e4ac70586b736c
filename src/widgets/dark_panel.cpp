/*
 * Paints the panel's ground by hand and passes each resize on to the subclass's layoutChildren().
 */
#include "widgets/dark_panel.h"

#include "widgets/chrome_palette.h"

#include <QPainter>

DarkPanel::DarkPanel(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent() covers the whole rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QWidget *DarkPanel::makeStrip()
{
    auto *strip = new QWidget(this);
    // Without this a plain child widget would not fill itself with its Window colour.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, ChromePalette::strip);
    strip->setPalette(palette);
    return strip;
}

void DarkPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ChromePalette::panel);
}

void DarkPanel::resizeEvent(QResizeEvent *)
{
    layoutChildren();
}
