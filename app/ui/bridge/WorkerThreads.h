// The publish run's workers on threads that own everything they touch, and a count of them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "GalleryBuilder.h"
#include "IUploadObserver.h"
#include "UploadGalleryThread.h"

class CProductClient;

/// Starts detached worker threads and counts the ones still running, so that the program, once its
/// window is gone, can give them a bounded time to end. Nothing on the UI thread waits for them
/// while the window is open. Share it: each thread holds a reference until it has ended.
class CWorkerThreads : public std::enable_shared_from_this<CWorkerThreads> {
public:
    static std::shared_ptr<CWorkerThreads> Create();

    /// Runs `work` on a new detached thread.
    void Start(std::function<void()> work);

    /// The gallery builder: the thread owns the job, the stop signal `idle` (set: stop before the
    /// next item and end a running conversion), the text table (may be null) and the observer.
    void StartGalleryBuilder(GalleryBuildJob job, std::shared_ptr<const std::atomic<bool>> idle,
                             std::shared_ptr<const CProductClient> texts,
                             std::unique_ptr<IGalleryBuildObserver> observer);

    /// The uploader: the thread owns the settings, the stop flag and the observer.
    void StartUploader(UploadRunSettings settings,
                       std::shared_ptr<const std::atomic<bool>> stopRequested,
                       std::unique_ptr<IUploadObserver> observer);

    /// Threads started here that have not ended yet.
    int Running() const;

    /// Waits until every thread has ended or `limit` has passed; true when none runs. For the
    /// program's exit, after the window is gone.
    bool WaitUntilNoneRuns(std::chrono::milliseconds limit);

private:
    CWorkerThreads() = default;

    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    int m_running = 0;
};
