#pragma once

#include <QScrollBar>

// The vertical scroll bar that stands beside a painted text view (the practice view, and the
// editor and help texts that pair with one of the same kind): grey bar and arrows on silver,
// 15-pixel arrow buttons. It never takes the keyboard focus; the view keeps it.
class ViewScrollBar final : public QScrollBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewScrollBar)

public:
    static constexpr int barWidth = 25;

    explicit ViewScrollBar(QWidget *parent = nullptr);

    // The range, thumb and visibility for a view of lineCount lines of which fit whole lines
    // show at once: positions 0 to lineCount + 1 - fit, shown only once the text fills the
    // view. The change does not report a scroll.
    void synchronise(int lineCount, int fit);
};
