#include "settings/settings.h"

int Settings::itemWithin(qsizetype listCount) const
{
    return item >= 0 && item < listCount ? item : 0;
}

bool Settings::isPlacementVisible(const QRect &window, const QList<QRect> &screens)
{
    if (window.width() < 1 || window.height() < 1)
        return false;
    // A strip this large must show on one screen: enough to see the window and drag it back.
    const int needWidth = qMin(window.width(), 100);
    const int needHeight = qMin(window.height(), 50);
    for (const QRect &screen : screens) {
        const QRect visible = window.intersected(screen);
        if (visible.width() >= needWidth && visible.height() >= needHeight)
            return true;
    }
    return false;
}
