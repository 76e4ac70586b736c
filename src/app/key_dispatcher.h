#pragma once

#include <QObject>
#include <QPointer>

class MainWindow;
class QWidget;

// The main window's key preview, as an event filter on the application: it hands every key
// that reaches the main window's native window to the window's dispatcher before the focused
// child sees it, and never eats the key. It also hides the reveal bubble on pointer moves
// aimed at any widget but the practice view.
class KeyDispatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyDispatcher)

public:
    KeyDispatcher(MainWindow *window, QWidget *practiceView);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<MainWindow> m_window;
    QPointer<QWidget> m_view;
};
