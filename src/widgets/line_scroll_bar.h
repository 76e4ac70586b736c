#pragma once

#include <QScrollBar>

#include <future>

struct LineViewExtent;

// The vertical scroll bar beside a view that scrolls by whole lines. The light look stands by
// the practice view: grey bar and 15-pixel arrow buttons on silver. The dark look stands in the
// dark panels (editor, help): a plain groove, a filled thumb, triangle arrows and a thin
// border. The bar never takes the keyboard focus; the view keeps it.
//
// follow() puts the bar in step with its view and reports no move, so valueChanged() only
// tells of a move of the bar itself (a drag, a click, the wheel over the bar), which the owner
// hands to the view; bar and view never echo each other.
class LineScrollBar final : public QScrollBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineScrollBar)

public:
    enum class Look { Light, Dark };

    static constexpr int barWidth(Look look) { return look == Look::Light ? 25 : 26; }
    // The light look's arrow buttons.
    static constexpr int arrowLength = 15;

    explicit LineScrollBar(Look look, QWidget *parent = nullptr);

    // Range, page step, value and visibility from where the view stands.
    void follow(const LineViewExtent &view);
    // The length the light look's thumb moves in: the bar less its two arrow buttons.
    int grooveLength() const { return qMax(0, height() - 2 * arrowLength); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintDark();

    const Look m_look;
    // Its destructor waits for the thread, which must not outlive the application.
    std::future<void> m_pluginsLoading;
};
