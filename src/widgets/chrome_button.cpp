#include "widgets/chrome_button.h"

#include <QMouseEvent>

ChromeButton::ChromeButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ChromeButton::mousePressEvent(QMouseEvent *event)
{
    if (m_passive) {
        event->ignore();
        return;
    }
    emit mouseDown(event->button(), event->modifiers());
    QAbstractButton::mousePressEvent(event);
    // Any button's press is taken, not only the left one's: it must not move the window.
    event->accept();
}

void ChromeButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_passive) {
        event->ignore();
        return;
    }
    emit mouseUp(event->button());
    QAbstractButton::mouseReleaseEvent(event);
    event->accept();
}

void ChromeButton::mouseMoveEvent(QMouseEvent *event)
{
    QAbstractButton::mouseMoveEvent(event);
    // The window beneath still follows the pointer (it hides the reveal bubble).
    event->ignore();
}
