#pragma once

#include <QWidget>

class BottomBar;
class LineNumberColumn;
class PracticeView;
class RevealBubble;
class TitleStrip;
class LineScrollBar;

// The white panel in the middle of the window: the title strip on top, the bottom bar below,
// and between them the line-number column, the practice view and its scroll bar. The reveal
// bubble and the options panel lie inside it, over the view.
class PracticePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticePanel)

public:
    explicit PracticePanel(QWidget *parent = nullptr);

    TitleStrip *titleStrip() const { return m_titleStrip; }
    LineNumberColumn *lineNumberColumn() const { return m_lineNumbers; }
    PracticeView *view() const { return m_view; }
    LineScrollBar *scrollBar() const { return m_scrollBar; }
    BottomBar *bottomBar() const { return m_bottomBar; }
    RevealBubble *revealBubble() const { return m_bubble; }

    bool isBottomBarShown() const { return m_bottomBarShown; }
    void setBottomBarShown(bool shown);
    bool isLineNumberColumnShown() const { return m_lineNumbersShown; }
    void setLineNumberColumnShown(bool shown);

    // Puts the children in their places; runs on every resize and after a strip is switched.
    void arrange();
    // The colour behind the view's edges, the scroll bar's strip among them: the view's own.
    void setBackgroundColor(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TitleStrip *m_titleStrip = nullptr;
    LineNumberColumn *m_lineNumbers = nullptr;
    PracticeView *m_view = nullptr;
    LineScrollBar *m_scrollBar = nullptr;
    BottomBar *m_bottomBar = nullptr;
    RevealBubble *m_bubble = nullptr;
    bool m_bottomBarShown = true;
    bool m_lineNumbersShown = true;
};
