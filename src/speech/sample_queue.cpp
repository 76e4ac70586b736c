/*
 * Hands samples and word marks from one thread to another under a single mutex. push() sleeps on
 * m_space while the queue is at capacity, and take() and cancel() wake it. take() does not wait
 * for samples: it gives 0 when there are none, and isDrained() tells a gap from the end.
 */
#include "speech/sample_queue.h"

#include <algorithm>

SampleQueue::SampleQueue(qsizetype capacity)
    : m_capacity(qMax<qsizetype>(1, capacity))
{}

bool SampleQueue::push(const qint16 *samples, int count, const QList<SpokenWord> &words)
{
    std::unique_lock guard(m_lock);
    // Room for one sample admits the whole batch: with capacity 100 and 99 held, a push of 50
    // leaves 149.
    m_space.wait(guard, [this] { return m_cancelled || qsizetype(m_samples.size()) < m_capacity; });
    if (m_cancelled)
        return false;
    m_words.append(words);
    m_samples.insert(m_samples.end(), samples, samples + count);
    return true;
}

void SampleQueue::finish(const QString &error)
{
    std::lock_guard guard(m_lock);
    m_finished = true;
    m_error = error;
}

qsizetype SampleQueue::take(qint16 *out, qsizetype maximum)
{
    std::lock_guard guard(m_lock);
    const qsizetype count = qMin(maximum, qsizetype(m_samples.size()));
    std::copy_n(m_samples.begin(), count, out);
    m_samples.erase(m_samples.begin(), m_samples.begin() + count);
    m_space.notify_all();
    return count;
}

QList<SpokenWord> SampleQueue::takeWords()
{
    std::lock_guard guard(m_lock);
    return std::exchange(m_words, {});
}

bool SampleQueue::isDrained() const
{
    std::lock_guard guard(m_lock);
    return m_finished && m_samples.empty();
}

QString SampleQueue::error() const
{
    std::lock_guard guard(m_lock);
    return m_error;
}

void SampleQueue::cancel()
{
    std::lock_guard guard(m_lock);
    m_cancelled = true;
    m_space.notify_all();
}
