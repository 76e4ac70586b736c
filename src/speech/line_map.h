#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

// Which display lines of the practice view each line of the text became: the view wraps a
// text line into one or more display lines, line 0 being the blank line in front of the text.
class LineMap
{
public:
    LineMap() = default;
    // The display lines as the view's wrapping made them from the text.
    LineMap(QStringView text, const QStringList &displayLines);

    qsizetype lineCount() const { return m_firstDisplayLine.size(); }
    // The display lines of a text line: [first, first + count).
    int firstDisplayLine(int line) const;
    int displayLineCount(int line) const;
    QList<int> displayLinesOf(int line) const;
    // The text line a display line belongs to (the blank line 0 to the first).
    int lineOfDisplayLine(int displayLine) const;

private:
    QList<int> m_firstDisplayLine;
    int m_displayLineCount = 0;
};
