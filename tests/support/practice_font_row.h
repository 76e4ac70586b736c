#pragma once

#include "practice/practice_font.h"

#include <QFont>
#include <QTest>

// The practice face in the size and style of the current data row, for tables with the columns
// "pointSize", "bold" and "italic".
inline QFont practiceFontOfRow()
{
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFont font(PracticeFont::family);
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
