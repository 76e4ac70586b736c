/*
 * Paints an SVG picture as a button and turns mouse events into signals of its own. A press or a
 * release is reported at once, while m_passive makes the button ignore the event, so that Qt
 * passes it on to the parent widget.
 */
#include "app/picture_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

PictureButton::PictureButton(const QString &svgPath, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(svgPath, this))
    , m_size(size)
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (m_passive) {
        event->ignore();
        return;
    }
    emit pressed(event->button(), event->modifiers());
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_passive) {
        event->ignore();
        return;
    }
    emit released(event->button());
    // Qt sends the release here even when the pointer has left the picture, so the position
    // decides: letting go outside withdraws the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A fast second press on a button is a second press, not a double-click of the window.
    if (m_passive)
        event->ignore();
    else
        mousePressEvent(event);
}
