#pragma once

#include <QPixmap>
#include <QWidget>

class QSvgRenderer;

// One of the window's picture buttons: an SVG drawn at its own size, so that it stays crisp at
// any screen scale, with the hand pointer. A passive picture (the resize grip) lets presses
// through to the window beneath it.
class PictureButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButton)

public:
    PictureButton(const QString &svgPath, QSize size, QWidget *parent = nullptr);

    void setPassive(bool passive) { m_passive = passive; }

    QSize sizeHint() const override { return m_size; }

signals:
    // Any mouse button; clicked follows a left-button release over the picture.
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void released(Qt::MouseButton button);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QSvgRenderer *m_renderer = nullptr;
    QPixmap m_cache;
    QSize m_size;
    bool m_passive = false;
};
