// The state of the publish run that the main window starts and stops, and the flags it shares
// with its workers.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/// The flags of one run, shared by the window and the run's workers: each holds a reference, so
/// a worker can go on reading them after the window has closed.
struct PublishRunFlags {
    /// Set while no run is going; the builder's stop signal, read before each item.
    std::atomic<bool> idle{true};
    /// Asks the uploader and its HTTP clients to stop.
    std::atomic<bool> stopRequested{false};
};

/// Where a run stands.
enum class RunPhase {
    kIdle,           ///< no run: Publish starts one
    kBuilding,       ///< the builder works: Publish is Stop
    kStopping,       ///< Stop was clicked: Publish is disabled until the worker reports
    kBuiltQuestion,  ///< the gallery is built and the upload question is open
    kUploading,      ///< the uploader works: Publish is Stop
};

/// The run's state machine. Every call comes from the window's thread.
class CPublishRun {
public:
    CPublishRun();

    RunPhase Phase() const { return m_phase; }
    /// No run is going (the idle flag of the current flags).
    bool IsIdle() const { return m_flags->idle.load(); }
    /// Whether a gallery-built report has come since the last Add.
    bool GalleryBuilt() const { return m_galleryBuilt; }
    void ClearGalleryBuilt() { m_galleryBuilt = false; }
    /// The output folder of the current or last run, ending in '/'.
    const std::string& GalleryDir() const { return m_galleryDir; }
    /// The flags the current run's workers hold.
    std::shared_ptr<PublishRunFlags> Flags() const { return m_flags; }
    /// Whether the workers run with the controls that edit the album locked.
    bool EditingLocked() const;

    /// A build into `galleryDir` starts: new flags, idle and stop cleared.
    void BeginBuild(const std::string& galleryDir);
    /// An upload of `galleryDir` starts, from idle (an existing folder) or from the question.
    void BeginUpload(const std::string& galleryDir);
    /// Stop: sets idle and the stop request. False (and nothing changes) when no worker runs.
    bool Stop();
    /// The builder has ended; `built` when it made the gallery (false after a stop). Returns true
    /// when the run goes on with the built gallery (it is shown and the upload question follows);
    /// false when the run has ended: the builder stopped, or Stop was clicked too late for the
    /// builder to see it. The gallery-built flag is set either way.
    [[nodiscard]] bool BuildEnded(bool built);
    /// The builder could not make an item; `reason` names its file.
    void AddFailedItem(std::string reason) { m_failedItems.push_back(std::move(reason)); }
    /// The items the current run's builder could not make, in the order reported.
    const std::vector<std::string>& FailedItems() const { return m_failedItems; }
    /// The upload question was answered No, or not asked: the run ends.
    void EndWithoutUpload();
    /// The uploader has reported its result: the run ends.
    void UploadEnded();

private:
    void Begin(const std::string& galleryDir, RunPhase phase);

    std::shared_ptr<PublishRunFlags> m_flags;
    RunPhase m_phase = RunPhase::kIdle;
    bool m_galleryBuilt = false;
    std::string m_galleryDir;
    std::vector<std::string> m_failedItems;
};
