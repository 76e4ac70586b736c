#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The main window's key preview, as an event filter on the application: it reports every key
// that reaches the window's native window before the focused child sees it, and never eats
// the key. It also reports pointer moves aimed at any widget but the practice view, which
// hide the reveal bubble.
class KeyDispatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyDispatcher)

public:
    KeyDispatcher(QWidget *window, QWidget *practiceView);

signals:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // Auto-repeated releases are not reported.
    void keyReleased(int key);
    void pointerMovedElsewhere();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_view;
};
