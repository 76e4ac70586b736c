#pragma once

#include <QScrollBar>

struct ScrollBarSetup;

// The vertical scroll bar that stands beside a painted text view (the practice view, and the
// editor and help texts that pair with one of the same kind): grey bar and arrows on silver,
// 15-pixel arrow buttons. It never takes the keyboard focus; the view keeps it.
class ViewScrollBar final : public QScrollBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewScrollBar)

public:
    static constexpr int barWidth = 25;
    static constexpr int arrowLength = 15;

    explicit ViewScrollBar(QWidget *parent = nullptr);

    // Takes the range, thumb length and visibility the view's arithmetic gave; the change
    // reports no scroll.
    void apply(const ScrollBarSetup &setup);
    // The length the thumb moves in: the bar less its two arrow buttons.
    int grooveLength() const { return qMax(0, height() - 2 * arrowLength); }
};
