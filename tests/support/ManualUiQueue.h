// A stand-in for the UI thread's event queue: the test thread runs the posted calls when it wants.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "UiBridge.h"

/// Collects what a CUiBridge posts; the test thread (the bridge's UI thread) runs it by hand.
class CManualUiQueue {
public:
    /// The poster to give CUiBridge::Create.
    CUiBridge::Poster Poster() {
        return [this](CUiBridge::Task task) {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
            ++m_posted;
            m_changed.notify_all();
        };
    }

    /// Waits until at least `count` calls have been posted since the start.
    void WaitForPosted(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_posted >= count; });
    }

    /// Waits until a call is queued or `done` returns true; runs the call. False when done.
    bool RunNext(const std::function<bool()>& done) {
        CUiBridge::Task task;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_tasks.empty() || done(); });
            if (m_tasks.empty()) return false;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
        return true;
    }

    /// Runs every queued call, then destroys nothing more.
    void RunAll() {
        while (RunNext([] { return true; })) {
        }
    }

    /// Destroys the queued calls without running them, as an event loop that ends does.
    void DropAll() {
        std::deque<CUiBridge::Task> dropped;
        {
            std::lock_guard lock(m_mutex);
            dropped.swap(m_tasks);
        }
    }

    /// Wakes RunNext so that it looks at its `done` again.
    void Wake() {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }

    int Posted() {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CUiBridge::Task> m_tasks;
    int m_posted = 0;
};
