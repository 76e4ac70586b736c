#pragma once

#include "widgets/chrome_palette.h"

#include <QColor>
#include <QScrollBar>

// A vertical scroll bar in the program's flat look: a plain groove, a filled thumb, triangle
// arrows and a thin border. It takes no keyboard focus, so the view it serves keeps it.
class FlatScrollBar final : public QScrollBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlatScrollBar)

public:
    explicit FlatScrollBar(QWidget *parent = nullptr);

    void setColors(const QColor &bar, const QColor &background, const QColor &border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bar{ChromePalette::grey};
    QColor m_background{ChromePalette::panel};
    QColor m_border{ChromePalette::grey};
};
