// The pending call's states: queued, running, done, or dropped (detached or never delivered).
#include "UiBridge.h"

struct CUiBridge::PendingCall {
    Task task;
    CallState state = CallState::kQueued;
};

// What the poster carries to the UI thread. Runs the call unless the bridge was detached first;
// when the poster destroys it without running it, the waiting worker is released.
class CUiBridge::QueuedTask {
public:
    QueuedTask(std::shared_ptr<CUiBridge> bridge, std::shared_ptr<PendingCall> call)
        : m_guard(std::make_shared<Guard>(std::move(bridge), std::move(call))) {}

    void operator()() const { m_guard->Run(); }

private:
    struct Guard {
        Guard(std::shared_ptr<CUiBridge> bridge, std::shared_ptr<PendingCall> call)
            : bridge(std::move(bridge)), call(std::move(call)) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { Finish(CallState::kDropped); }

        void Run() {
            {
                std::lock_guard lock(bridge->m_mutex);
                if (call->state != CallState::kQueued) return;
                if (bridge->m_detached) {
                    call->state = CallState::kDropped;
                    bridge->m_changed.notify_all();
                    return;
                }
                call->state = CallState::kRunning;
            }
            call->task();
            Finish(CallState::kDone);
        }

        // Only a call that has not ended yet takes the final state.
        void Finish(CallState state) {
            std::lock_guard lock(bridge->m_mutex);
            if (call->state == CallState::kDone || call->state == CallState::kDropped) return;
            call->state = state;
            bridge->m_changed.notify_all();
        }

        std::shared_ptr<CUiBridge> bridge;
        std::shared_ptr<PendingCall> call;
    };

    // Copies of the task (std::function copies its target) share one guard.
    std::shared_ptr<Guard> m_guard;
};

std::shared_ptr<CUiBridge> CUiBridge::Create(Poster post) {
    return std::shared_ptr<CUiBridge>(new CUiBridge(std::move(post)));
}

CUiBridge::CUiBridge(Poster post)
    : m_post(std::move(post)), m_uiThread(std::this_thread::get_id()) {}

bool CUiBridge::RunOnUiThread(Task task) {
    if (IsUiThread()) {
        if (IsDetached()) return false;
        task();
        return true;
    }
    auto call = std::make_shared<PendingCall>();
    call->task = std::move(task);
    {
        std::lock_guard lock(m_mutex);
        if (m_detached) return false;
    }
    {
        // Posted without the lock held: a poster that drops the task releases the call at once.
        QueuedTask queued(shared_from_this(), call);
        if (m_post) m_post(std::move(queued));
    }

    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        return call->state == CallState::kDone || call->state == CallState::kDropped ||
               (m_detached && call->state == CallState::kQueued);
    });
    const bool ran = call->state == CallState::kDone;
    // A call given up here may still be queued; it must never run once its worker has left.
    if (call->state == CallState::kQueued) call->state = CallState::kDropped;
    return ran;
}

void CUiBridge::Detach() {
    std::lock_guard lock(m_mutex);
    m_detached = true;
    m_changed.notify_all();
}

bool CUiBridge::IsDetached() const {
    std::lock_guard lock(m_mutex);
    return m_detached;
}
