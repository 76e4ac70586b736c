/*
 * Fits a styled QScrollBar to the numbers a text view works out. The wanted thumb length comes in
 * pixels, but QScrollBar knows only a page step, so apply() converts one into the other. The
 * result depends on the bar's height at that moment, so a new height needs a new apply().
 */
#include "widgets/view_scroll_bar.h"

#include "practice/view_metrics.h"
#include "widgets/chrome_palette.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

ViewScrollBar::ViewScrollBar(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setFixedWidth(barWidth);
    setFocusPolicy(Qt::NoFocus);
    setSingleStep(1);
    setStyleSheet(uR"(
QScrollBar:vertical { background: %1; border: 1px solid %2; width: 25px;
                      margin: 15px 0 15px 0; }
QScrollBar::handle:vertical { background: %2; min-height: 12px; margin: 1px; }
QScrollBar::add-line:vertical { background: %2; height: 15px; subcontrol-position: bottom;
                                subcontrol-origin: margin; border: 1px solid %2; }
QScrollBar::sub-line:vertical { background: %2; height: 15px; subcontrol-position: top;
                                subcontrol-origin: margin; border: 1px solid %2; }
QScrollBar::up-arrow:vertical { image: url(:/icons/scroll_up.svg); width: 9px; height: 6px; }
QScrollBar::down-arrow:vertical { image: url(:/icons/scroll_down.svg); width: 9px; height: 6px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)"_s.arg(ChromePalette::css(ChromePalette::silver), ChromePalette::css(ChromePalette::grey)));
}

void ViewScrollBar::apply(const ScrollBarSetup &setup)
{
    const QSignalBlocker blocker(this);
    setRange(setup.minimum, qMax(setup.minimum, setup.maximum));
    // QScrollBar sizes its thumb from the page step: thumb / groove = page / (range + page).
    const int groove = qMax(1, grooveLength());
    const int range = maximum() - minimum();
    const int thumb = qBound(1, setup.thumbLength, groove);
    // Solved for the page, the ratio gives page = thumb * range / (groove - thumb). A thumb of 50
    // in a groove of 250 over a range of 400 gives 100, and 100 / 500 is again one fifth. The
    // first branch avoids dividing by zero when the thumb fills the groove, and the 64-bit product
    // keeps long ranges from overflowing.
    setPageStep(thumb >= groove ? qMax(1, range)
                                : qMax(1, int(qint64(thumb) * range / (groove - thumb))));
    setVisible(setup.visible);
}
