#pragma once

#include <QWidget>

// A strip pinned across the foot of the view it lies on (the aloud and rehearsal strips of the
// practice view): it paints the translucent overlay grey and follows the view's size by itself.
class FootStrip : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FootStrip)

public:
    static constexpr int stripHeight = 54;

    // Places the strip across the foot of its view, in front of the view's other children.
    void pin();

protected:
    explicit FootStrip(QWidget *view);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
