#pragma once

#include <QWidget>

// The base of the dark panels laid over the practice panel (collection browser, editor, help,
// recite): it paints its own panel grey whatever a style sheet up the tree says, lays its
// children out again on every resize, and makes the button strips along its edges.
class DarkPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DarkPanel)

protected:
    explicit DarkPanel(QWidget *parent);

    // Places the children for the panel's current size.
    virtual void layoutChildren() = 0;

    // A strip in the strip grey, for the panel's buttons.
    QWidget *makeStrip();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
