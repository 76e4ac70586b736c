#include "app/ui/key_dispatcher.h"

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

KeyDispatcher::KeyDispatcher(QWidget *window, QWidget *practiceView)
    : QObject(window)
    , m_window(window)
    , m_view(practiceView)
{}

bool KeyDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key reaches the native window once and is then passed to the focus widget (and
        // on to its parents when ignored); taking it at the native window sees it once.
        if (watched == m_window->windowHandle()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::KeyPress)
                emit keyPressed(key->key(), key->modifiers());
            else if (!key->isAutoRepeat())
                emit keyReleased(key->key());
        }
        break;
    case QEvent::MouseMove:
        if (watched->isWidgetType() && watched != m_view)
            emit pointerMovedElsewhere();
        break;
    default:
        break;
    }
    return false;
}
