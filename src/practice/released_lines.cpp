#include "practice/released_lines.h"

#include <QThreadPool>

namespace {

// A shorter list is freed at once: it takes a moment, and the pool is left to the long ones.
constexpr qsizetype linesFreedBeside = 1000;

} // namespace

void releaseLines(QStringList lines)
{
    if (lines.size() > linesFreedBeside)
        QThreadPool::globalInstance()->start([lines = std::move(lines)]() mutable { lines = {}; });
}
