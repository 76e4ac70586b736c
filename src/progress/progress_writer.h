#pragma once

#include "progress/progress_database.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The thread that owns progress.db: records are queued from the window's thread in a moment
// and committed here, everything that came in together in one transaction. Questions run in
// turn after the records queued before them.
class ProgressWriter final
{
public:
    using Write = std::function<bool(ProgressDatabase &)>;
    // Called on the writer's thread when a batch could not be committed, and on the caller's
    // when a record finds the queue full; recording has stopped.
    using FaultHandler = std::function<void(ProgressDatabase::Fault)>;

    // The most tasks that wait for the writer. Records come at a person's speed, so a full
    // queue means that the writer has been stuck for hours (a drive that stopped answering);
    // the records after it are not kept (the fault handler is told once), those before it are
    // committed if the writer comes back.
    static constexpr std::size_t capacity = 10'000;

    explicit ProgressWriter(FaultHandler onFault);
    // Commits what is queued, then ends the thread.
    ~ProgressWriter();
    Q_DISABLE_COPY_MOVE(ProgressWriter)

    // Dropped at once while not recording or once the queue was full.
    void write(Write write);
    // Runs outside the batches' transactions, recording or not.
    void post(Write task) { enqueue({std::move(task), false}); }
    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }

    // Runs the question on the writer's thread after everything queued so far and waits for
    // its answer; nothing when it takes longer than the timeout.
    template<typename T>
    std::optional<T> ask(std::function<T(ProgressDatabase &)> question,
                         std::chrono::milliseconds timeout)
    {
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> answer = promise->get_future();
        enqueue({[promise, question = std::move(question)](ProgressDatabase &db) {
                     promise->set_value(question(db));
                     return true;
                 },
                 false});
        if (answer.wait_for(timeout) != std::future_status::ready)
            return std::nullopt;
        return answer.get();
    }

private:
    struct Task
    {
        Write run;
        bool isWrite = true;
    };

    void enqueue(Task task);
    void run();
    void commitBatch(std::deque<Task> &batch);

    ProgressDatabase m_database;
    FaultHandler m_onFault;
    std::atomic_bool m_recording{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    bool m_full = false;
    bool m_stopping = false;
    std::thread m_thread;
};
