#include "app/parallel_layout.h"

#include "practice/display_layout.h"

#include <QFont>
#include <QThread>
#include <QThreadPool>

#include <vector>

QStringList ParallelLayout::wrapDisplayLines(const QString &text, const QFont &font, qreal width,
                                             int pieces)
{
    if (pieces <= 0)
        pieces = qBound(1, QThread::idealThreadCount(), maximumPieces);
    if (pieces == 1 || text.size() < minimumParallelSize)
        return DisplayLayout::wrapDisplayLines(text, font, width);

    // Cut right after a line feed near each share of the text, so that every piece starts a
    // paragraph and a CR LF pair stays together.
    std::vector<QString> parts;
    qsizetype start = 0;
    for (int i = 1; i < pieces && start < text.size(); ++i) {
        const qsizetype target = text.size() * i / pieces;
        if (target <= start)
            continue;
        const qsizetype feed = text.indexOf(u'\n', target);
        if (feed < 0)
            break;
        parts.push_back(text.sliced(start, feed + 1 - start));
        start = feed + 1;
    }
    if (start < text.size())
        parts.push_back(text.sliced(start));

    // Each thread gets a font of its own; the font caches behind it are per thread anyway.
    const QString fontDescription = font.toString();
    std::vector<QStringList> results(parts.size());
    QThreadPool pool;
    pool.setMaxThreadCount(pieces);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        pool.start([&, i] {
            QFont local;
            local.fromString(fontDescription);
            results[i] = DisplayLayout::wrapDisplayLines(parts[i], local, width);
        });
    }
    pool.waitForDone();

    // Every piece's layout begins with the blank line the view puts in front; keep the first.
    QStringList lines(QString{});
    qsizetype total = 1;
    for (const QStringList &piece : results)
        total += piece.size() - 1;
    lines.reserve(total);
    for (const QStringList &piece : results)
        lines.append(piece.mid(1));
    return lines;
}
