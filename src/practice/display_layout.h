#pragma once

#include <QStringList>

class QFont;

// Lays a text out the way the practice view wraps it and reads the wrapped lines back.
class DisplayLayout
{
public:
    DisplayLayout() = delete;

    // CR LF and LF end a line. Line 0 is the blank line the view puts in front of the text;
    // a final empty line (text ending in a line break) is left out. The width is the usable
    // one, margins already taken off.
    static QStringList wrapDisplayLines(const QString &text, const QFont &font, qreal width);
};
