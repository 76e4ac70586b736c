#pragma once

#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>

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
    static constexpr int maximumThreads = 8;

    // threads 0 picks one per core, up to maximumThreads. The text's pieces are laid out by the
    // calling thread and the program's thread pool, whichever is free taking the next; call it
    // from outside that pool.
    static QStringList wrapDisplayLines(QStringView text, const QFont &font, qreal width,
                                        int threads = 0);

    // The display lines of the text without the blank line in front, as a Job gives them, and
    // how many word-list tokens they hold, counted on the pieces' threads too.
    struct CountedLines
    {
        QStringList lines;
        qsizetype tokens = 0;
    };
    static CountedLines wrapCounted(QStringView text, const QFont &font, qreal width);

    // The same layout of a text made wholly on the thread pool, while the calling thread goes
    // on; the text is kept by the job. Its lines come without the blank line in front, so that
    // the lines of a text's start and of its rest join into the lines of the whole.
    class Job
    {
    public:
        // `done` runs on a pool thread once every piece is laid out, unless cancelled first.
        Job(QString text, const QFont &font, qreal width, std::function<void()> done);
        // Cancels without waiting: pieces still running stop at their next paragraph on their
        // own, and `done` is not called once this returns.
        ~Job();
        Job(const Job &) = delete;
        Job &operator=(const Job &) = delete;

        void cancel();
        bool isDone() const;
        // Waits for every piece and gives the lines of the whole text; none once cancelled.
        QStringList wait();

    private:
        struct State;
        std::shared_ptr<State> m_state;
        bool m_waited = false;
    };
};
