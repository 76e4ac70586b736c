#pragma once

#include <QObject>
#include <QTimer>

// Tells a plain click on the title list from a double click and from a keyboard move. A plain
// click arms a short delay after which the clicked text is loaded; a double click inside that
// delay disarms it and asks for the editor instead. Clicks with Ctrl or Shift and keyboard
// moves only select.
class ListClickGesture final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListClickGesture)

public:
    static constexpr int loadDelayMs = 150;

    explicit ListClickGesture(QObject *parent = nullptr);

    // A mouse press on the list; `onItem` is false for the empty area below the items.
    void press(bool onItem, Qt::KeyboardModifiers modifiers);
    void doubleClick();
    // Enter on the list: the same delay as a click, so both load the same way.
    void requestLoad();
    void cancel();

    bool isLoadPending() const;

signals:
    void loadDue();
    void editRequested();

private:
    QTimer m_loadTimer;
};
