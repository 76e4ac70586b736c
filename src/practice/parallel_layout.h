#pragma once

#include "practice/width_cache.h"

#include <QSemaphore>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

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
    static QStringList wrapDisplayLines(QStringView text, const QFont &font, qreal width,
                                        int pieces = 0);

    // The same layout of a text made wholly on the thread pool, while the calling thread goes
    // on; the text is kept by the job. Its lines come without the blank line in front, so that
    // the lines of a text's start and of its rest join into the lines of the whole.
    class Job
    {
    public:
        // `done` runs on a pool thread once every piece is laid out, unless cancelled first.
        Job(QString text, const QFont &font, qreal width, std::function<void()> done);
        // Cancels and waits for the pieces still running.
        ~Job();
        Job(const Job &) = delete;
        Job &operator=(const Job &) = delete;

        // The pieces stop at their next paragraph; wait() then gives no lines.
        void cancel();
        bool isDone() const { return m_remaining.load() == 0; }
        // Waits for every piece and the `done` call, and gives the lines of the whole text.
        QStringList wait();

    private:
        QString m_text;
        std::function<void()> m_done;
        std::vector<QStringList> m_results;
        std::shared_ptr<WidthCache> m_cache;
        std::vector<WidthCache::Table> m_measured;
        std::atomic<bool> m_cancelled = false;
        std::atomic<int> m_remaining = 0;
        QSemaphore m_finished;
        bool m_waited = false;
    };
};
