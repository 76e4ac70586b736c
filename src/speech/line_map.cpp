/*
 * Finds where each text line starts among the display lines by using up display lines until their
 * lengths cover the paragraph. Only these starts are stored, in ascending order, so a count is the
 * distance to the next start and the reverse lookup is a binary search.
 */
#include "speech/line_map.h"

#include "practice/display_layout.h"

#include <algorithm>

LineMap::LineMap(QStringView text, const QStringList &displayLines)
    : m_displayLineCount(int(displayLines.size()))
{
    // The breaker cuts each line into pieces that join to it exactly; an empty line is one
    // empty display line.
    int display = 1;
    DisplayLayout::forEachParagraph(text, [&](QStringView paragraph) {
        m_firstDisplayLine.append(display);
        qsizetype covered = 0;
        do {
            // Leaves only this paragraph. Later ones still get a start, equal to the number of
            // display lines, and so a count of 0.
            if (display >= displayLines.size())
                return;
            covered += displayLines.at(display++).size();
        } while (covered < paragraph.size());
    });
}

int LineMap::firstDisplayLine(int line) const
{
    if (line < 0 || line >= m_firstDisplayLine.size())
        return -1;
    return m_firstDisplayLine.at(line);
}

int LineMap::displayLineCount(int line) const
{
    if (line < 0 || line >= m_firstDisplayLine.size())
        return 0;
    const int end =
        line + 1 < m_firstDisplayLine.size() ? m_firstDisplayLine.at(line + 1) : m_displayLineCount;
    return qMax(0, end - m_firstDisplayLine.at(line));
}

QList<int> LineMap::displayLinesOf(int line) const
{
    QList<int> lines;
    const int first = firstDisplayLine(line);
    for (int i = 0; i < displayLineCount(line); ++i)
        lines.append(first + i);
    return lines;
}

int LineMap::lineOfDisplayLine(int displayLine) const
{
    if (m_firstDisplayLine.isEmpty())
        return 0;
    const auto after =
        std::upper_bound(m_firstDisplayLine.begin(), m_firstDisplayLine.end(), displayLine);
    return qMax(0, int(after - m_firstDisplayLine.begin()) - 1);
}
