#pragma once

#include <QStringList>

class QFont;

// Lays the text out as the practice view's layout does, with the same lines, only faster: a
// paragraph that plainly fits the width (measured from the remembered widths of its parts) is
// taken as one line without running the line breaker, and a long text is cut into pieces,
// right after line breaks, that are laid out on several threads and joined in order.
class ParallelLayout
{
public:
    ParallelLayout() = delete;

    // Below this many characters a text is laid out on the calling thread.
    static constexpr qsizetype minimumParallelSize = 32 * 1024;

    // Beyond this the threads mostly wait for each other in the font machinery.
    static constexpr int maximumPieces = 8;

    // pieces 0 picks one piece per core, up to maximumPieces. The pieces run on the program's
    // thread pool while the calling thread lays out the first; call it from outside that pool.
    static QStringList wrapDisplayLines(const QString &text, const QFont &font, qreal width,
                                        int pieces = 0);
};
