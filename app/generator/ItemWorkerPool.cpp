// One mutex and one condition variable; at most one task waits in the queue.
#include "ItemWorkerPool.h"

CItemWorkerPool::CItemWorkerPool(size_t threadCount) {
    if (threadCount == 0) threadCount = std::thread::hardware_concurrency();
    if (threadCount == 0) threadCount = 1;
    for (size_t i = 0; i < threadCount; ++i) m_threads.emplace_back([this] { Work(); });
}

CItemWorkerPool::~CItemWorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

void CItemWorkerPool::Submit(std::function<void()> task) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < m_capacity; });
    m_queue.push_back(std::move(task));
    lock.unlock();
    m_changed.notify_all();
}

void CItemWorkerPool::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

void CItemWorkerPool::Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        if (m_queue.empty()) return;  // closing with nothing left
        std::function<void()> task = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        m_changed.notify_all();
        try {
            task();
        } catch (...) {
            // A photo that fails is left out, like one that cannot be read.
        }
        lock.lock();
        --m_running;
        m_changed.notify_all();
    }
}
