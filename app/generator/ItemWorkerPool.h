// A few threads that make the pictures of several photos at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// Runs submitted tasks on its threads. Submit waits while every thread is busy and one task is
/// already waiting, so the submitter never runs far ahead of the work. Tasks must not throw;
/// anything they throw is swallowed.
class CItemWorkerPool {
public:
    /// `threadCount` 0 means one thread per processor.
    explicit CItemWorkerPool(size_t threadCount);
    /// Finishes the queued tasks and joins the threads.
    ~CItemWorkerPool();
    CItemWorkerPool(const CItemWorkerPool&) = delete;
    CItemWorkerPool& operator=(const CItemWorkerPool&) = delete;

    /// Queues the task, waiting first while the queue is full.
    void Submit(std::function<void()> task);
    /// Returns once every submitted task has ended.
    void WaitUntilIdle();

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    size_t m_running = 0;
    // One waiting task keeps every thread fed without letting progress run ahead of the work.
    static constexpr size_t m_capacity = 1;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};
