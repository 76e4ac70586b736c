#pragma once

#include <QColor>
#include <QDialog>

// The base of the program's own modal boxes: no window-manager frame, a one-pixel rim of the
// box's own colour and the grey-to-panel gradient inside it, and placement in the middle of
// the window it is shown for.
class FramelessDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FramelessDialog)

public:
    // The rim lies around the client area.
    static constexpr int rim = 1;

    // Moves the box to the middle of `anchor` (by default the parent's window).
    void centreOn(QWidget *anchor);

protected:
    FramelessDialog(const QColor &rimColor, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_rimColor;
};
