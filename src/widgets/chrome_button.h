#pragma once

#include <QAbstractButton>

// The base of the chrome's pictures and captions. QAbstractButton gives them the click (a left
// press and release over the button), the down state and the accessible role and name. Several
// of them act on the press itself, of any mouse button, and end on its release wherever the
// pointer is then; QAbstractButton's pressed() and released() take the left button only and
// follow the pointer out of the button and back, so the raw press and release are reported as
// well. None of them takes the keyboard focus.
class ChromeButton : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChromeButton)

public:
    explicit ChromeButton(QWidget *parent = nullptr);

    // A passive button is only a picture: presses, releases and double-clicks on it go on to the
    // window beneath, which moves or resizes itself. It still shows its pointer and its hint.
    void setPassive(bool passive) { m_passive = passive; }

signals:
    // Any mouse button; the second press of a double-click is a press too.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The release of any button that went down on this button, over it or not.
    void mouseUp(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_passive = false;
};
