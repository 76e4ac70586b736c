#pragma once

#include <QColor>
#include <QString>

// What the HTML writer needs to know about the practice view's look. System colours must be
// resolved to their current value by the caller: the file holds plain colours only.
struct HtmlStyle
{
    QString fontFace = QStringLiteral("Courier New"); // the family asked for, not the substitute
    int fontSizePoints = 10;
    bool bold = false;   // kept for completeness; the document does not carry it
    bool italic = false; // likewise
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    QColor highlightTextColor{139, 139, 139}; // the cover style
    QColor highlightBackgroundColor{128, 128, 128};
    QColor digitColor{0, 128, 255};
};
