#pragma once

#include "widgets/chrome_button.h"

#include <QImage>
#include <QPixmap>

#include <future>

// One of the window's picture buttons: an SVG drawn at its own size, so that it stays crisp at
// any screen scale, with the hand pointer. The pictures that act on a click use clicked(); the
// ones that act while a mouse button is down use mouseDown() and mouseUp(). A passive picture
// (the title, the resize grip) lets presses through to the window beneath it.
//
// The picture is drawn once per size and screen scale. The first is drawn on the pictures' thread
// from the moment the button is made, at the scale of the screen it starts on, so that the
// window's first paint only copies it.
class PictureButton final : public ChromeButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButton)

public:
    PictureButton(const QString &svgPath, QSize size, QWidget *parent = nullptr);
    ~PictureButton() override;

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_svgPath;
    QSize m_size;
    std::future<QImage> m_firstPicture;
    QPixmap m_cache;
};
