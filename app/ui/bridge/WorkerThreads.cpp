// Each thread captures what it uses by value (shared or unique ownership) and counts itself.
#include "WorkerThreads.h"

#include <thread>

#include "ProductClient.h"

std::shared_ptr<CWorkerThreads> CWorkerThreads::Create() {
    // The constructor is private, so make_shared cannot reach it; every instance ends up owned by
    // a shared_ptr, which shared_from_this in Start requires.
    return std::shared_ptr<CWorkerThreads>(new CWorkerThreads());
}

void CWorkerThreads::Start(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        // The thread is counted before it exists, so WaitUntilNoneRuns never sees zero while a
        // started thread has yet to begin.
        ++m_running;
    }
    // The lambda holds a shared reference, so the counter and condition variable outlive every
    // other owner until the last thread has ended.
    auto ended = [self = shared_from_this()] {
        std::lock_guard lock(self->m_mutex);
        --self->m_running;
        self->m_ended.notify_all();
    };
    try {
        std::thread([ended, work = std::move(work)]() mutable {
            work();
            // What the work owned goes before the thread counts as ended.
            work = nullptr;
            ended();
        }).detach();
    } catch (...) {
        // The count already went up, so it is undone before the thread-creation error reaches the
        // caller.
        ended();  // no thread could be made: nothing runs
        throw;
    }
}

void CWorkerThreads::StartGalleryBuilder(GalleryBuildJob job,
                                         std::shared_ptr<const std::atomic<bool>> idle,
                                         std::shared_ptr<const CProductClient> texts,
                                         std::unique_ptr<IGalleryBuildObserver> observer) {
    // std::function requires a copyable callable, which a captured unique_ptr would prevent.
    auto shared = std::shared_ptr<IGalleryBuildObserver>(std::move(observer));
    Start([job = std::move(job), idle = std::move(idle), texts = std::move(texts),
           observer = std::move(shared)]() mutable {
        // The job keeps only raw pointers; they stay valid because this lambda owns idle and texts
        // for the whole run.
        job.idle = idle.get();
        job.texts = texts.get();
        GenerateGalleryThread(std::move(job), *observer);
    });
}

void CWorkerThreads::StartUploader(UploadRunSettings settings,
                                   std::shared_ptr<const std::atomic<bool>> stopRequested,
                                   std::unique_ptr<IUploadObserver> observer) {
    auto shared = std::shared_ptr<IUploadObserver>(std::move(observer));
    Start([settings = std::move(settings), stop = std::move(stopRequested),
           observer = std::move(shared)] {
        // A null stop flag falls back to this flag, which is never set.
        static const std::atomic<bool> kNeverStopped{false};
        (void)UploadGalleryThread(settings, *observer, stop ? *stop : kNeverStopped);
    });
}

int CWorkerThreads::Running() const {
    std::lock_guard lock(m_mutex);
    return m_running;
}

bool CWorkerThreads::WaitUntilNoneRuns(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, limit, [this] { return m_running == 0; });
}
