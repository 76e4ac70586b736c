/*
 * Integer arithmetic for a text view: row count, font size steps within the settings' limits, and
 * a token anchor that carries the top line between lists of line counts.
 */
#include "practice/view_metrics.h"

#include "settings/settings.h"

int ViewMetrics::lineNumberRows(int viewClientHeight, int lineHeight)
{
    // A line height of zero or less counts as 1, avoiding division by zero.
    return viewClientHeight / (lineHeight > 0 ? lineHeight : 1) + 1;
}

qsizetype ViewMetrics::fontSizeAnchor(const QList<int> &lineTokenCounts, int topLine)
{
    qsizetype anchor = 1;
    const qsizetype end = qBound(qsizetype(0), qsizetype(topLine), lineTokenCounts.size());
    for (qsizetype i = 0; i < end; ++i)
        anchor += lineTokenCounts.at(i);
    return anchor;
}

int ViewMetrics::topLineForAnchor(const QList<int> &lineTokenCounts, qsizetype anchor)
{
    qsizetype running = 0;
    for (qsizetype i = 0; i < lineTokenCounts.size(); ++i) {
        running += lineTokenCounts.at(i);
        if (running >= anchor)
            return int(i);
    }
    return int(lineTokenCounts.size());
}

int ViewMetrics::enlargedFontSize(int size)
{
    return size + 1 <= Settings::maximumFontSize ? size + 1 : size;
}

int ViewMetrics::reducedFontSize(int size)
{
    return size - 1 >= Settings::minimumFontSize ? size - 1 : size;
}
