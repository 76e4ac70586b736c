#pragma once

#include "widgets/chrome_palette.h"

#include <QAbstractButton>
#include <QColor>

// A flat push button in the program's dark style: a plain face, a one-pixel grey frame and a
// centred caption; the face lightens under the pointer and takes its pressed colour while held.
class FlatButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlatButton)

public:
    // The two looks the program's panels share, both captioned in Arial 13 px: a button on a
    // dark strip (face 55, pressed 70, grey caption) or on a dialog (face 70, pressed 55,
    // silver caption).
    enum class Look { OnStrip, OnDialog };

    explicit FlatButton(const QString &caption, QWidget *parent = nullptr);
    static FlatButton *create(Look look, const QString &objectName, const QString &caption,
                              const QRect &geometry, QWidget *parent);

    void setFaceColor(const QColor &color);
    void setDownColor(const QColor &color);
    void setCaptionColor(const QColor &color);
    void setFrameColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face{ChromePalette::panel};
    QColor m_down{ChromePalette::panel};
    QColor m_caption{ChromePalette::silver};
    QColor m_frame{ChromePalette::grey};
};
