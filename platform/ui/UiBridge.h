// The one way a worker thread reaches the user interface: a call run on the UI thread, waited for.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

/// Runs calls of worker threads on the UI thread and blocks each worker until its call has run,
/// handing back the call's value, as a sent window message does. The UI thread never waits for a
/// worker: a call made on the UI thread runs at once.
///
/// Ownership is shared: the window holds one shared_ptr, every worker (or the adapter it uses)
/// holds another. When the window closes it calls Detach: workers waiting for a call that has not
/// started return at once with no result, later calls fail at once, and calls still queued are
/// dropped without running. A call that is already running when Detach comes is finished first
/// (it may be inside a message box), so nothing it uses goes away under it.
class CUiBridge : public std::enable_shared_from_this<CUiBridge> {
public:
    using Task = std::function<void()>;
    /// Queues a task to run later on the UI thread (wxWidgets' CallAfter). It may be called on any
    /// thread. A poster that cannot deliver simply destroys the task: its caller then returns with
    /// no result.
    using Poster = std::function<void(Task)>;

    /// Makes a bridge; the calling thread is the UI thread.
    static std::shared_ptr<CUiBridge> Create(Poster post);

    CUiBridge(const CUiBridge&) = delete;
    CUiBridge& operator=(const CUiBridge&) = delete;

    /// Runs `function` on the UI thread and waits until it has run. For a function that returns
    /// R, the result is std::optional<R>, empty when the call did not run (detached, or dropped by
    /// the poster); for a void function it is a bool, true when the call ran.
    template <typename Function>
    auto Call(Function&& function) {
        using R = std::invoke_result_t<Function&>;
        if constexpr (std::is_void_v<R>) {
            return RunOnUiThread(std::forward<Function>(function));
        } else {
            std::optional<R> result;
            RunOnUiThread([&result, &function] { result.emplace(function()); });
            return result;
        }
    }

    /// Runs `task` on the UI thread and waits for it; true when it ran.
    bool RunOnUiThread(Task task);

    /// The window is gone or closing: wakes every waiting worker and refuses further calls. Safe
    /// on any thread and more than once; never waits.
    void Detach();

    /// True once Detach has been called.
    bool IsDetached() const;

    /// True on the thread that made the bridge.
    bool IsUiThread() const { return std::this_thread::get_id() == m_uiThread; }

private:
    explicit CUiBridge(Poster post);

    enum class CallState { kQueued, kRunning, kDone, kDropped };
    struct PendingCall;
    class QueuedTask;

    Poster m_post;
    const std::thread::id m_uiThread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_detached = false;
};
