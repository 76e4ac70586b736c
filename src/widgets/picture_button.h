#pragma once

#include "widgets/chrome_button.h"

#include <QPixmap>

class QSvgRenderer;

// One of the window's picture buttons: an SVG drawn at its own size, so that it stays crisp at
// any screen scale, with the hand pointer. The pictures that act on a click use clicked(); the
// ones that act while a mouse button is down use mouseDown() and mouseUp(). A passive picture
// (the title, the resize grip) lets presses through to the window beneath it.
class PictureButton final : public ChromeButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButton)

public:
    PictureButton(const QString &svgPath, QSize size, QWidget *parent = nullptr);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_renderer = nullptr;
    QPixmap m_cache;
    QSize m_size;
};
