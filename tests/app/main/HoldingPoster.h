// A bridge poster for the window's tests that holds back the workers' calls on demand, so a test
// can act at a chosen point of a run (between a worker's report and the window's handling of it).
#pragma once

#include <wx/app.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "UiBridge.h"

/// A bridge over the event loop that holds back every call posted once `hold` says so, until
/// Release(): the test can act between a worker's last look at its flags and its report. A worker
/// waits for its call, so a held call also holds the worker.
class CHoldingPoster {
public:
    explicit CHoldingPoster(std::function<bool()> hold) : m_hold(std::move(hold)) {}

    std::shared_ptr<CUiBridge> MakeBridge() {
        return CUiBridge::Create([this](CUiBridge::Task task) {
            std::lock_guard lock(m_mutex);
            if (m_released || !m_hold()) {
                wxTheApp->CallAfter(std::move(task));
                return;
            }
            m_held.push_back(std::move(task));
        });
    }
    size_t HeldCount() {
        std::lock_guard lock(m_mutex);
        return m_held.size();
    }
    /// Posts the held calls; later calls pass until HoldAgain().
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        for (CUiBridge::Task& task : m_held) wxTheApp->CallAfter(std::move(task));
        m_held.clear();
    }
    /// Holds calls again whenever `hold` says so.
    void HoldAgain() {
        std::lock_guard lock(m_mutex);
        m_released = false;
    }

private:
    std::function<bool()> m_hold;
    std::mutex m_mutex;
    std::vector<CUiBridge::Task> m_held;
    bool m_released = false;
};
