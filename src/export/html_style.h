#pragma once

#include "practice/format_marks.h"
#include "practice/practice_font.h"
#include "settings/settings.h"

#include <QColor>
#include <QString>

// What the HTML writer needs to know about the practice view's look. System colours must be
// resolved to their current value by the caller: the file holds plain colours only.
struct HtmlStyle
{
    QString fontFace = PracticeFont::family; // the family asked for, not the substitute
    int fontSizePoints = Settings::initialFontSize;
    bool bold = false;   // kept for completeness; the document does not carry it
    bool italic = false; // likewise
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    QColor highlightTextColor = FormatMarks::coverText;
    QColor highlightBackgroundColor = FormatMarks::coverBackground;
    QColor digitColor = FormatMarks::coverDigit;
};
