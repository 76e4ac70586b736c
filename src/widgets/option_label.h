#pragma once

#include <QLabel>

// A switchable label of the display options. A press with any button flips its checked state
// and its look; only a completed left click applies the option (clicked()), so a right-button
// press changes the look alone. It is drawn on its orange colour while checked or hovered.
class OptionLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionLabel)

public:
    explicit OptionLabel(const QString &caption, QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    // Sets the state and the matching look without applying anything.
    void setChecked(bool checked);
    bool isHighlighted() const { return autoFillBackground(); }

    // What a mouse press does, also given by the keyboard commands.
    void press();

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHighlighted(bool on);

    bool m_checked = false;
    bool m_leftDown = false;
};
