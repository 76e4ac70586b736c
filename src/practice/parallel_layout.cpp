#include "practice/parallel_layout.h"

#include "practice/display_layout.h"
#include "practice/width_cache.h"
#include "practice/word_list.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMutex>
#include <QReadLocker>
#include <QSemaphore>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Kerning across the places where a line is cut for measuring can make the true width differ a
// little from the sum of the parts; only lines clearly narrower than the width skip the line
// breaker.
constexpr qreal fitMargin = 4;

// Characters of scripts whose runs shape the same whether measured in parts or whole: Latin,
// its punctuation and currency signs. Anything else (complex scripts, whose neighbours such as
// digits and blanks shape as part of the script's run and in its font; tabs, controls, soft
// hyphens, characters of two code units) sends the paragraph to the line breaker.
bool isPlainCharacter(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250 && c != 0xAD) ||
           (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205F) ||
           (c >= 0x20A0 && c < 0x20C0);
}

// Lays one piece of text out paragraph by paragraph, as the practice view's layout does, but
// takes a paragraph that plainly fits as one line without breaking it. The widths of its parts
// (each a run of non-blanks with the blanks behind it) repeat a lot; they come from the font's
// width cache, read under its lock for the whole piece, and what is measured anew is kept
// apart and merged into the cache once every piece is done.
class PieceLayout
{
public:
    PieceLayout(const QFont &font, WidthCache &cache, qreal width)
        : m_metrics(font)
        , m_width(width >= 1 ? width : 1)
        , m_cache(cache)
    {
        DisplayLayout::setUpLineBreaker(m_breaker, font);
    }

    // Appends the display lines of the text, without the blank line in front, and how each
    // begins (WordList::LineStart); stops at the next paragraph once `cancelled` is set.
    void wrap(QStringView text, QStringList &lines, QByteArray &starts,
              const std::atomic<bool> *cancelled = nullptr)
    {
        forEachParagraph(
            text, cancelled,
            [&](QStringView paragraph) {
                lines.append(paragraph.toString());
                starts.append(WordList::ParagraphStart);
            },
            [&](QStringView paragraph) {
                const qsizetype first = lines.size();
                if (!wrapByPitch(paragraph, lines))
                    DisplayLayout::wrapParagraph(m_breaker, paragraph, m_width, lines);
                starts.append(WordList::ParagraphStart);
                for (qsizetype i = first + 1; i < lines.size(); ++i)
                    starts.append(WordList::breakBetween(lines.at(i - 1), lines.at(i)));
            });
    }

    const WidthCache::Table &measured() const { return m_measured; }
    WidthCache::Table takeMeasured() { return std::exchange(m_measured, {}); }

private:
    // A paragraph that plainly fits goes to `fits` as its one line, any other to `cut`.
    template<typename Fits, typename Cut>
    void forEachParagraph(QStringView text, const std::atomic<bool> *cancelled, Fits fits, Cut cut)
    {
        // Held for the whole piece: taken a paragraph at a time, by several threads at once,
        // the lock went over to its mutex and the threads queued for it.
        QReadLocker locker(&m_cache.lock());
        DisplayLayout::forEachParagraph(text, [&](QStringView paragraph) {
            if (cancelled && cancelled->load(std::memory_order_relaxed))
                return;
            if (!paragraph.isEmpty() && plainlyFits(paragraph))
                fits(paragraph);
            else
                cut(paragraph);
        });
    }

    // A paragraph of plain words in a fixed-pitch font wraps where the line breaker would wrap
    // it: each line ends after the blank behind the last word that still fits, and every width
    // is a count of characters, compared with the width as the line breaker compares it. The
    // words may carry a comma or a full stop behind, an apostrophe inside, and stand beside a
    // dash between blanks, so that a blank is the only place to break; a line's first word
    // that comes close to the width (the line breaker may cut it anywhere), or anything else,
    // is left to the line breaker.
    bool wrapByPitch(QStringView text, QStringList &lines)
    {
        const std::optional<qreal> whole = m_cache.fixedPitchAdvance(text);
        if (!whole || !wrapsAtBlanksOnly(text))
            return false;
        const qreal pitch = *whole / qreal(text.size());
        QStringList wrapped;
        qsizetype lineStart = 0;
        qsizetype wordStart = 0;
        const qsizetype n = text.size();
        while (wordStart < n) {
            qsizetype wordEnd = wordStart;
            while (wordEnd < n && text[wordEnd] != u' ')
                ++wordEnd;
            const qreal end = pitch * qreal(wordEnd - lineStart);
            if (wordStart > lineStart) {
                if (!m_cache.fitsAtPitch(end, text[wordEnd - 1], m_width)) {
                    wrapped.append(text.sliced(lineStart, wordStart - lineStart).toString());
                    lineStart = wordStart;
                    continue;
                }
            } else if (end > m_width - fitMargin) {
                return false;
            }
            wordStart = wordEnd < n ? wordEnd + 1 : n;
        }
        wrapped.append(text.sliced(lineStart).toString());
        lines.append(std::move(wrapped));
        return true;
    }

    static bool wrapsAtBlanksOnly(QStringView text)
    {
        const qsizetype n = text.size();
        const auto isLatinLetter = [&](qsizetype i) {
            return i >= 0 && i < n && text[i].unicode() < 0x250 && text[i].isLetter();
        };
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            const bool blankBefore = i == 0 || text[i - 1] == u' ';
            const bool blankAfter = i + 1 == n || text[i + 1] == u' ';
            if (c == u' ') {
                if (blankBefore)
                    return false;
            } else if ((c >= u'0' && c <= u'9') || isLatinLetter(i)) {
                continue;
            } else if (c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?') {
                if (blankBefore || !blankAfter)
                    return false;
            } else if (c == u'\'') {
                if (!isLatinLetter(i - 1) || !isLatinLetter(i + 1))
                    return false;
            } else if (c == u'\u2014') {
                if (i == 0 || text[i - 1] != u' ' || i + 1 == n || text[i + 1] != u' ')
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    bool plainlyFits(QStringView text)
    {
        // Whatever the parts, a paragraph of more characters than pixels cannot fit.
        if (text.size() > m_width)
            return false;
        if (const std::optional<qreal> pitched = m_cache.fixedPitchAdvance(text))
            return *pitched <= m_width - fitMargin;
        qreal sum = 0;
        qsizetype partStart = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            if (!end && !isPlainCharacter(text[i].unicode()))
                return false;
            // A part ends where a non-blank follows a blank, and at the end.
            if (end || (i > partStart && text[i] != u' ' && text[i - 1] == u' ')) {
                sum += partWidth(text.sliced(partStart, i - partStart));
                if (sum > m_width - fitMargin)
                    return false;
                partStart = i;
            }
        }
        return true;
    }

    qreal partWidth(QStringView part)
    {
        if (const std::optional<qreal> known = m_cache.find(part))
            return *known;
        if (const std::optional<qreal> known = m_measured.find(part))
            return *known;
        if (m_measured.size() >= WidthCache::entryLimit)
            m_measured.clear();
        const QString key = part.toString();
        const qreal w = m_metrics.horizontalAdvance(key);
        m_measured.insert(key, w);
        return w;
    }

    QFontMetricsF m_metrics;
    qreal m_width;
    QTextLayout m_breaker;
    WidthCache &m_cache;
    WidthCache::Table m_measured;
};

// Cuts right after a line feed near each share of the text, so that every piece starts a
// paragraph and a CR LF pair stays together.
std::vector<QStringView> cutIntoPieces(QStringView all, int pieces)
{
    std::vector<QStringView> parts;
    qsizetype start = 0;
    for (int i = 1; i < pieces && start < all.size(); ++i) {
        const qsizetype target = all.size() * i / pieces;
        if (target <= start)
            continue;
        const qsizetype feed = all.indexOf(u'\n', target);
        if (feed < 0)
            break;
        parts.push_back(all.sliced(start, feed + 1 - start));
        start = feed + 1;
    }
    if (start < all.size())
        parts.push_back(all.sliced(start));
    return parts;
}

int threadsFor(int threads)
{
    return threads > 0 ? threads
                       : qBound(1, QThread::idealThreadCount(), ParallelLayout::maximumThreads);
}

// A text laid out on several threads is cut into this many pieces a thread, which the threads
// take in turn: a pool thread that the machine runs late holds up no more than a small piece,
// and the calling thread does what the others have not started.
constexpr int piecesPerThread = 4;

// What the threads of one layout share. A pool thread that starts once every piece is taken
// touches nothing else, so the caller need not wait for it.
struct PieceQueue
{
    std::atomic<std::size_t> next = 0;
    std::size_t count = 0;
    QSemaphore finished; // once for each piece laid out
    QMutex lock;
    std::vector<WidthCache::Table> measured; // under the lock
};

// Runs `work(layout, piece, i)` over the text's pieces on the calling thread and the program's
// thread pool, and merges what they measured into the font's cache. The pool keeps its threads
// for a while, and with them the font engines each thread builds up: a resize need not load
// the font again. Gives the number of pieces, at most threadsFor(threads) * piecesPerThread.
template<typename Work>
std::size_t forEachPiece(QStringView text, const QFont &font, qreal width, int threads, Work work)
{
    threads = threadsFor(threads);
    const std::shared_ptr<WidthCache> cache = WidthCache::forFont(font);
    if (threads == 1 || text.size() < ParallelLayout::minimumParallelSize) {
        PieceLayout piece(font, *cache, width);
        work(piece, text, std::size_t(0));
        cache->merge(piece.measured());
        return 1;
    }

    const std::vector<QStringView> parts = cutIntoPieces(text, threads * piecesPerThread);
    const auto queue = std::make_shared<PieceQueue>();
    queue->count = parts.size();
    for (int t = 1; t < threads; ++t) {
        // The font is copied here: a copy of the caller's font must not be made on another
        // thread. `parts` and `work` are only used for a piece taken, which the caller waits for.
        QThreadPool::globalInstance()->start(
            [queue, cache, width, own = WidthCache::ownCopy(font), &parts, &work] {
                std::optional<PieceLayout> layout;
                for (std::size_t i = queue->next++; i < queue->count; i = queue->next++) {
                    if (!layout)
                        layout.emplace(own, *cache, width);
                    work(*layout, parts[i], i);
                    {
                        const QMutexLocker locker(&queue->lock);
                        queue->measured.push_back(layout->takeMeasured());
                    }
                    queue->finished.release();
                }
            });
    }
    PieceLayout layout(font, *cache, width);
    for (std::size_t i = queue->next++; i < queue->count; i = queue->next++) {
        work(layout, parts[i], i);
        queue->finished.release();
    }
    queue->finished.acquire(int(queue->count));
    cache->merge(layout.measured());
    const QMutexLocker locker(&queue->lock);
    for (const WidthCache::Table &measured : queue->measured)
        cache->merge(measured);
    return parts.size();
}

// The most pieces forEachPiece() cuts a text into.
std::size_t mostPieces(int threads)
{
    return std::size_t(threadsFor(threads) * piecesPerThread);
}

// The lines of the first `used` pieces joined in order behind `lines`.
void appendPieces(QStringList &lines, std::vector<QStringList> &pieces, std::size_t used)
{
    qsizetype total = lines.size();
    for (std::size_t i = 0; i < used; ++i)
        total += pieces[i].size();
    lines.reserve(total);
    for (std::size_t i = 0; i < used; ++i)
        lines.append(std::move(pieces[i]));
}

// One piece of a text laid out behind lines laid out before: its lines, how many tokens each
// holds, and how each begins.
struct LaidOutPiece
{
    QStringList lines;
    QList<int> tokenCounts;
    QByteArray starts;
};

// Lays the piece out and counts its tokens while its lines are at hand.
void layOutPiece(PieceLayout &layout, QStringView text, LaidOutPiece &piece,
                 const std::atomic<bool> *cancelled = nullptr)
{
    layout.wrap(text, piece.lines, piece.starts, cancelled);
    piece.tokenCounts.reserve(piece.lines.size());
    for (const QString &line : std::as_const(piece.lines))
        piece.tokenCounts.append(WordList::tokenCount(line));
}

// The first `used` pieces joined in order behind what was laid out before, with the word list
// that another layout of the text gives (WordList::rewrapped); without one the render numbers
// the tokens.
ParallelLayout::LaidOut joinBehind(ParallelLayout::LaidOut before,
                                   std::vector<LaidOutPiece> &pieces, std::size_t used,
                                   const std::optional<ParallelLayout::LaidOut> &previous)
{
    qsizetype total = before.lines.size();
    for (std::size_t i = 0; i < used; ++i)
        total += pieces[i].lines.size();
    before.lines.reserve(total);
    before.lineTokenCounts.reserve(total);
    before.lineStarts.reserve(total);
    for (std::size_t i = 0; i < used; ++i) {
        before.lines.append(std::move(pieces[i].lines));
        before.lineTokenCounts.append(pieces[i].tokenCounts);
        before.lineStarts.append(pieces[i].starts);
    }
    before.words.reset();
    if (previous && previous->words)
        before.words = WordList::rewrapped(*previous->words, previous->lineStarts, before.lines,
                                           before.lineTokenCounts, before.lineStarts);
    return before;
}

} // namespace

QStringList ParallelLayout::wrapDisplayLines(QStringView text, const QFont &font, qreal width,
                                             int threads, QByteArray *lineStarts)
{
    std::vector<QStringList> results(mostPieces(threads));
    std::vector<QByteArray> starts(results.size());
    const std::size_t used = forEachPiece(
        text, font, width, threads, [&](PieceLayout &layout, QStringView piece, std::size_t i) {
            layout.wrap(piece, results[i], starts[i]);
        });
    if (lineStarts) {
        *lineStarts = QByteArray(1, WordList::ParagraphStart);
        for (std::size_t i = 0; i < used; ++i)
            lineStarts->append(starts[i]);
    }
    QStringList lines(QString{});
    appendPieces(lines, results, used);
    return lines;
}

ParallelLayout::LaidOut ParallelLayout::front()
{
    return {QStringList(QString{}), QList<int>{0}, QByteArray(1, WordList::ParagraphStart),
            std::nullopt};
}

ParallelLayout::LaidOut ParallelLayout::wrapBehind(LaidOut before, QStringView text,
                                                   const QFont &font, qreal width,
                                                   const std::optional<LaidOut> &previous)
{
    std::vector<LaidOutPiece> pieces(mostPieces(0));
    const std::size_t used = forEachPiece(
        text, font, width, 0, [&](PieceLayout &layout, QStringView piece, std::size_t i) {
            layOutPiece(layout, piece, pieces[i]);
        });
    return joinBehind(std::move(before), pieces, used, previous);
}

// What the pieces share with the job; they keep it while they run, so the job can be dropped
// at once.
struct ParallelLayout::Job::State
{
    QString text;
    std::function<void()> done;
    QMutex doneLock;                // held while `done` runs and while the job is cancelled
    std::vector<QStringView> parts; // of the text, taken in turn
    std::atomic<std::size_t> next = 0;
    std::vector<LaidOutPiece> pieces;
    std::optional<LaidOut> previous;
    // What was laid out before.
    LaidOut laidOut;
    std::shared_ptr<WidthCache> cache;
    QMutex measuredLock;
    std::vector<WidthCache::Table> measured; // under its lock
    std::atomic<bool> cancelled = false;
    std::atomic<int> remaining = 0;
    std::atomic<bool> complete = false;
    QSemaphore finished;

    // Once every piece is laid out: merges what was measured, now that no piece reads the
    // cache any more (a writer waiting for the lock would hold up the window's thread as a
    // reader), tells, and then lets wait() return.
    void finish()
    {
        for (const WidthCache::Table &table : measured)
            cache->merge(table);
        measured.clear();
        complete = true;
        {
            const QMutexLocker locker(&doneLock);
            if (!cancelled && done)
                done();
        }
        finished.release();
    }
};

ParallelLayout::Job::Job(LaidOut before, QString text, qsizetype from, const QFont &font,
                         qreal width, std::function<void()> done, std::optional<LaidOut> previous)
    : m_state(std::make_shared<State>())
{
    State &state = *m_state;
    state.laidOut = std::move(before);
    state.text = std::move(text);
    state.done = std::move(done);
    state.previous = std::move(previous);
    // The whole text is kept: a copy of its rest would cost the window's thread more than
    // the rest's layout does.
    const QStringView rest = QStringView(state.text).sliced(from);
    const int threads = rest.size() < minimumParallelSize ? 1 : threadsFor(0);
    state.parts = cutIntoPieces(rest, threads * piecesPerThread);
    state.pieces.resize(state.parts.size());
    state.remaining = int(state.parts.size());
    state.cache = WidthCache::forFont(font);
    if (state.parts.empty()) {
        state.complete = true;
        state.finished.release();
        return;
    }
    for (int t = 0; t < threads; ++t) {
        // Made here: a copy of the caller's font must not be made on another thread.
        QThreadPool::globalInstance()->start(
            [shared = m_state, width, own = WidthCache::ownCopy(font)] {
                State &state = *shared;
                std::optional<PieceLayout> layout;
                for (std::size_t i = state.next++; i < state.parts.size(); i = state.next++) {
                    if (!layout)
                        layout.emplace(own, *state.cache, width);
                    layOutPiece(*layout, state.parts[i], state.pieces[i], &state.cancelled);
                    {
                        const QMutexLocker locker(&state.measuredLock);
                        state.measured.push_back(layout->takeMeasured());
                    }
                    if (state.remaining.fetch_sub(1) == 1)
                        state.finish();
                }
            });
    }
}

ParallelLayout::Job::~Job()
{
    cancel();
}

void ParallelLayout::Job::cancel()
{
    const QMutexLocker locker(&m_state->doneLock);
    m_state->cancelled = true;
}

bool ParallelLayout::Job::isDone() const
{
    return m_state->complete.load();
}

ParallelLayout::LaidOut ParallelLayout::Job::wait()
{
    if (m_waited)
        return {};
    m_state->finished.acquire();
    m_waited = true;
    if (m_state->cancelled)
        return {};
    // Joined on the caller's thread: the whole text's lists, made on a pool thread, would be
    // kept in that thread's heap, whose small blocks around them stay resident once they go.
    State &state = *m_state;
    return joinBehind(std::move(state.laidOut), state.pieces, state.pieces.size(), state.previous);
}
