/*
 * Centres a dialog over a widget or screen in global coordinates, using the size the dialog has at
 * the call, so it must be sized before.
 */
#include "widgets/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DialogPlacement {

void centreOn(QWidget *dialog, QWidget *anchor)
{
    if (!anchor && dialog->parentWidget())
        anchor = dialog->parentWidget()->window();
    QRect area;
    if (anchor)
        area = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // An area 800 wide at left 100 and a dialog 300 wide give x = 100 + 400 - 150 = 350.
    dialog->move(area.left() + area.width() / 2 - dialog->width() / 2,
                 area.top() + area.height() / 2 - dialog->height() / 2);
}

} // namespace DialogPlacement
