#pragma once

#include <QList>

// The arithmetic of line numbers and the font size, kept apart from the widgets.
class ViewMetrics
{
public:
    ViewMetrics() = delete;

    static constexpr int resetFontSize = 12;

    // Rows of the line-number column: the whole lines that fit, plus one.
    static int lineNumberRows(int viewClientHeight, int lineHeight);

    // 1 + the tokens on the display lines above the top line.
    static qsizetype fontSizeAnchor(const QList<int> &lineTokenCounts, int topLine);
    // The first line whose running token count reaches the anchor; the line count when none.
    static int topLineForAnchor(const QList<int> &lineTokenCounts, qsizetype anchor);

    static int enlargedFontSize(int size);
    static int reducedFontSize(int size);
};
