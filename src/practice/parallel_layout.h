#pragma once

#include "practice/word_list.h"

#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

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
    // lineStarts, when given, gets how each line begins (WordList::LineStart).
    static QStringList wrapDisplayLines(QStringView text, const QFont &font, qreal width,
                                        int threads = 0, QByteArray *lineStarts = nullptr);

    // Display lines with how many tokens each holds (WordList::tokenCount) and how each begins
    // (WordList::LineStart), and their word list when it came without numbering every token.
    struct LaidOut
    {
        QStringList lines;
        QList<int> lineTokenCounts;
        QByteArray lineStarts;
        std::optional<WordList> words;
    };
    // The blank line in front of a text, laid out.
    static LaidOut front();
    // The lines laid out already (the blank line in front first) followed by those of the text;
    // its tokens are counted on the pieces' threads. `previous`, another layout of the whole
    // text with its word list, gives the word list (WordList::rewrapped).
    static LaidOut wrapBehind(LaidOut before, QStringView text, const QFont &font, qreal width,
                              const std::optional<LaidOut> &previous = std::nullopt);

    // The same made on the thread pool, while the calling thread goes on; the text is kept by
    // the job, and wait() joins the pieces.
    class Job
    {
    public:
        // Lays the text out from `from` on. `done` runs on a pool thread once every piece is
        // laid out, unless cancelled first.
        Job(LaidOut before, QString text, qsizetype from, const QFont &font, qreal width,
            std::function<void()> done, std::optional<LaidOut> previous = std::nullopt);
        // Cancels without waiting: pieces still running stop at their next paragraph on their
        // own, and `done` is not called once this returns.
        ~Job();
        Job(const Job &) = delete;
        Job &operator=(const Job &) = delete;

        void cancel();
        bool isDone() const;
        // Waits for every piece and gives what wrapBehind() would, once; nothing once cancelled.
        LaidOut wait();

    private:
        struct State;
        std::shared_ptr<State> m_state;
        bool m_waited = false;
    };
};
