#pragma once

#include <QColor>
#include <QLabel>

// A caption of the bottom bar (and of panels built in the same style): white Arial on a
// transparent ground that shows its highlight colour while the pointer is over it or while its
// mark is set (the active mode, a switched-on option).
class HighlightLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HighlightLabel)

public:
    explicit HighlightLabel(const QString &caption, QWidget *parent = nullptr,
                            const QColor &highlight = QColor(206, 103, 0));

    int mark() const { return m_mark; }
    // A mark other than 0 keeps the label highlighted after the pointer leaves it.
    void setMark(int mark);
    void setOpaque(bool opaque);

signals:
    // Any mouse button; clicked follows a left-button release over the label.
    void pressed(Qt::MouseButton button);
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_mark = 0;
    bool m_opaque = false;
};
