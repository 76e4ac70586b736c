/*
 * Turns a line view's position and size into scroll bar values, clamping them so that odd input
 * still gives a usable range.
 */
#include "practice/line_scrolling.h"

#include <QtGlobal>

#include <cmath>

LineScrollSetup LineScrolling::setup(const LineViewExtent &view)
{
    LineScrollSetup setup;
    setup.maximum = qMax(0, view.lastTopLine);
    setup.pageStep = qMax(1, view.pageRows);
    setup.value = qBound(0, view.topLine, setup.maximum);
    setup.visible =
        setup.maximum > 0 || (view.visibleRows > 0 && view.lineCount >= view.visibleRows);
    return setup;
}

int LineScrolling::lastTopLine(int lineCount, int visibleRows)
{
    // 10 lines in 10 rows give 1, in 12 rows 0.
    return qMax(0, lineCount + 1 - visibleRows);
}

int LineScrolling::shownShareThumb(int viewHeight, int lineHeight, int lineCount, int grooveLength)
{
    if (lineCount <= 0)
        return grooveLength;
    const double share = (double(viewHeight) / (lineHeight > 0 ? lineHeight : 1)) / lineCount;
    return int(std::nearbyint(grooveLength * share));
}

int LineScrolling::pageStepForThumb(int thumb, int maximum, int grooveLength)
{
    const int groove = qMax(1, grooveLength);
    const int range = qMax(0, maximum);
    const int length = qBound(1, thumb, groove);
    if (length >= groove)
        return qMax(1, range);
    // Solves thumb = groove × page / (range + page) for the page: thumb 20, groove 100 and range
    // 80 give 20. The product is taken in 64 bits.
    return qMax(1, int(qint64(length) * range / (groove - length)));
}
