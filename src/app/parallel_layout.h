#pragma once

#include <QStringList>

class QFont;

// Lays a long text out in pieces on several threads, with the same result as the one-thread
// layout: the text is cut only right after a line break, and each piece's lines are joined in
// order. Short texts, and machines with one core, are laid out in one go.
class ParallelLayout
{
public:
    ParallelLayout() = delete;

    // Below this many characters a text is laid out on the calling thread.
    static constexpr qsizetype minimumParallelSize = 32 * 1024;

    // Beyond this the threads mostly wait for each other in the font machinery.
    static constexpr int maximumPieces = 8;

    // pieces 0 picks one piece per core, up to maximumPieces.
    static QStringList wrapDisplayLines(const QString &text, const QFont &font, qreal width,
                                        int pieces = 0);
};
