#pragma once

#include "settings/color_scheme.h"

#include <QAbstractButton>

// A small button that shows a colour scheme the way the practice view would: its caption in
// the scheme's text colour on the scheme's background colour or tiled picture.
class ColorSwatch final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorSwatch)

public:
    explicit ColorSwatch(const ColorScheme &scheme, QWidget *parent = nullptr);

    const ColorScheme &scheme() const { return m_scheme; }
    QSize sizeHint() const override { return {40, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorScheme m_scheme;
    QImage m_picture;
};
