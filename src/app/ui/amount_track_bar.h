#pragma once

#include "widgets/chrome_palette.h"

#include <QSlider>

// The effect-amount track bar: a horizontal slider from 1 to 10 with a tick at every step,
// drawn in silver on the bottom bar's gradient. Like any QSlider it keeps its value within its
// range and reports a change only when the value really changes.
class AmountTrackBar final : public QSlider
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AmountTrackBar)

public:
    explicit AmountTrackBar(QWidget *parent = nullptr);

    void setBarColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color{ChromePalette::silver};
};
