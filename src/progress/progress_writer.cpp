/*
 * Runs queued tasks in order on one thread: callers add them under the mutex, and the thread takes
 * the whole queue at once and commits each unbroken run of writes in one transaction. Any other
 * task first ends that run, so it sees what was committed. A failed batch turns recording off, and
 * writes are dropped while it is off.
 */
#include "progress/progress_writer.h"

#include <QString>

#include <atomic>

namespace {

// Each writer has a connection of its own, so that two stores (a test's, a benchmark's) never
// share one.
QString nextConnectionName()
{
    static std::atomic_int counter{0};
    return QStringLiteral("progress-%1").arg(counter.fetch_add(1));
}

} // namespace

ProgressWriter::ProgressWriter(FaultHandler onFault)
    : m_database(nextConnectionName())
    , m_onFault(std::move(onFault))
{
    m_thread = std::thread([this] { run(); });
}

ProgressWriter::~ProgressWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ProgressWriter::write(Write write)
{
    if (!m_recording)
        return;
    bool filledUp = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_full)
            return;
        if (m_tasks.size() >= capacity) {
            m_full = filledUp = true;
        } else {
            m_tasks.push_back({std::move(write), true});
        }
    }
    // Called with the mutex released, so a handler that queues a task does not deadlock.
    if (filledUp)
        m_onFault(ProgressDatabase::Fault::Stalled);
    else
        m_wake.notify_one();
}

void ProgressWriter::enqueue(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void ProgressWriter::run()
{
    for (;;) {
        std::deque<Task> tasks;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // Stopping alone does not end the loop: tasks still queued at destruction run first.
            if (m_tasks.empty())
                break;
            tasks.swap(m_tasks);
        }
        std::deque<Task> batch;
        for (Task &task : tasks) {
            if (task.isWrite) {
                batch.push_back(std::move(task));
                continue;
            }
            // Queued as write, write, question, write: the first two commit together, the question
            // runs, the last commits alone.
            commitBatch(batch);
            task.run(m_database);
        }
        commitBatch(batch);
    }
    m_database.close();
}

void ProgressWriter::commitBatch(std::deque<Task> &batch)
{
    if (batch.empty())
        return;
    bool ok = m_recording && m_database.begin();
    for (Task &task : batch) {
        if (!ok)
            break;
        ok = task.run(m_database);
    }
    batch.clear();
    if (ok && m_database.commit())
        return;
    m_database.rollback();
    // The exchange reports one fault, not one for each batch dropped afterwards.
    if (m_recording.exchange(false))
        m_onFault(m_database.lastFault());
}
