#pragma once

#include "practice/mode.h"
#include "widgets/chrome_palette.h"

#include <QColor>
#include <QWidget>

#include <array>

class AmountTrackBar;
class CaptionLabel;

// The bar under the practice view: the eight exercise-mode labels in two columns, "Spread
// evenly" and the effect-amount track bar, on a vertical gradient. It only reports presses;
// the main window decides what they do.
class BottomBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomBar)

public:
    static constexpr int barHeight = 84;

    explicit BottomBar(QWidget *parent = nullptr);

    // index is the mode index, 1 to 8.
    CaptionLabel *modeLabel(int index) const { return m_modeLabels.at(index - 1); }
    CaptionLabel *spreadLabel() const { return m_spreadLabel; }
    CaptionLabel *weakWordsLabel() const { return m_weakWordsLabel; }
    AmountTrackBar *trackBar() const { return m_trackBar; }

    // Opaque colours: nothing is painted beneath the bar.
    void setGradient(const QColor &top, const QColor &bottom);

signals:
    void modePressed(int index);
    void spreadPressed();
    void weakWordsPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::array<CaptionLabel *, Modes::count> m_modeLabels{};
    CaptionLabel *m_spreadLabel = nullptr;
    CaptionLabel *m_weakWordsLabel = nullptr;
    AmountTrackBar *m_trackBar = nullptr;
    QColor m_top{ChromePalette::grey};
    QColor m_bottom{ChromePalette::face};
};
