#pragma once

#include "widgets/chrome_button.h"

// A caption of the chrome: white Arial on a transparent ground, drawn on its highlight colour
// while it is checked or while the pointer is over it.
// - A bar caption (the bottom bar's modes, Spread evenly, Weak words first) reports its presses
//   (mouseDown()) and is checked by its owner: the active mode, a rule that is on.
// - A switch (the display and recite options) is the checkable mode: the press of any mouse
//   button checks or unchecks it and shows the new state at once, under the pointer too, and
//   the left click that ends the press applies it (clicked()), so a right-button press changes
//   the look alone. A click made from elsewhere (click(): the keys, assistive tools) both
//   switches and applies.
class CaptionLabel final : public ChromeButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaptionLabel)

public:
    enum class Kind { BarCaption, Switch };

    CaptionLabel(Kind kind, const QString &caption, QWidget *parent = nullptr);

    // The face every caption is set in.
    static QFont captionFont();

    bool isHighlighted() const { return isChecked() || m_hoverShown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void showHover(bool shown);

    Kind m_kind;
    bool m_hoverShown = false;
    // A click that ends a mouse press applies the state the press has set.
    bool m_releasing = false;
};
