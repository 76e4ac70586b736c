/*
 * Fits remembered values to what exists at the next start, a list's length and the screens'
 * rectangles.
 */
#include "settings/settings.h"

int Settings::itemWithin(qsizetype listCount) const
{
    return item >= 0 && item < listCount ? item : 0;
}

std::optional<QRect> Settings::placedOnScreen(const QRect &window, const QList<QRect> &screens)
{
    if (window.width() < 1 || window.height() < 1)
        return std::nullopt;
    const QRect *best = nullptr;
    qint64 bestArea = 0;
    for (const QRect &screen : screens) {
        const QRect covered = window.intersected(screen);
        const qint64 area = qint64(covered.width()) * covered.height();
        // Of screens covered equally the first is kept; no overlap has area 0 and never wins.
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    if (!best)
        return std::nullopt;
    const int width = qMin(window.width(), best->width());
    const int height = qMin(window.height(), best->height());
    // On a screen 1920 wide from 0, a window 800 wide at 1800 moves to 1120.
    const int left = qBound(best->left(), window.left(), best->left() + best->width() - width);
    const int top = qBound(best->top(), window.top(), best->top() + best->height() - height);
    return QRect(left, top, width, height);
}
