/*
 * Builds the practice area's child widgets and places them by hand, without a Qt layout. The
 * constructor creates the children, then arrange() works out their rectangles from the panel's
 * size and the two shown flags; it runs again after a resize and after either strip is switched.
 * The reveal bubble is left out of that placing, because its position depends on the text it
 * uncovers.
 */
#include "app/ui/practice_panel.h"

#include "app/ui/bottom_bar.h"
#include "app/ui/title_strip.h"
#include "practice/ui/line_number_column.h"
#include "practice/ui/practice_view.h"
#include "practice/ui/reveal_bubble.h"
#include "widgets/line_scroll_bar.h"
#include "widgets/object_names.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MainForm;

PracticePanel::PracticePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::practicePanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAttribute(Qt::WA_NoMousePropagation);

    m_titleStrip = new TitleStrip(this);
    m_lineNumbers = new LineNumberColumn(this);
    m_view = new PracticeView(this);
    m_scrollBar = new LineScrollBar(LineScrollBar::Look::Light, this);
    m_scrollBar->setObjectName(Names::scrollBar);
    m_scrollBar->hide();
    m_bottomBar = new BottomBar(this);
    // Created last, so it starts above its siblings: Qt stacks a new child on top of the earlier
    // ones.
    m_bubble = new RevealBubble(this);
    arrange();
}

void PracticePanel::setBottomBarShown(bool shown)
{
    m_bottomBarShown = shown;
    m_bottomBar->setVisible(shown);
    arrange();
}

void PracticePanel::setLineNumberColumnShown(bool shown)
{
    m_lineNumbersShown = shown;
    m_lineNumbers->setVisible(shown);
    arrange();
}

void PracticePanel::arrange()
{
    const int top = TitleStrip::stripHeight;
    const int bottom = m_bottomBarShown ? height() - BottomBar::barHeight : height();
    // A panel too low for its strips gets a middle of height 0, not a negative one: with a top of
    // 16 and a bottom of 10, the difference of -6 becomes 0.
    const int middle = qMax(0, bottom - top);
    m_titleStrip->setGeometry(0, 0, width(), top);
    // Placed even while hidden, so its geometry is already right when it is shown.
    m_bottomBar->setGeometry(0, height() - BottomBar::barHeight, width(), BottomBar::barHeight);
    const int left = m_lineNumbersShown ? LineNumberColumn::columnWidth : 0;
    m_lineNumbers->setGeometry(0, top, LineNumberColumn::columnWidth, middle);
    // The bar's strip stays the view's right edge even while the bar is hidden, so that the
    // text never has to wrap anew when the bar comes or goes.
    const int barWidth = LineScrollBar::barWidth(LineScrollBar::Look::Light);
    const int right = width() - barWidth;
    m_scrollBar->setGeometry(right, top, barWidth, middle);
    m_view->setGeometry(left, top, qMax(0, right - left), middle);
}

void PracticePanel::setBackgroundColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void PracticePanel::resizeEvent(QResizeEvent *)
{
    arrange();
}

void PracticePanel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
