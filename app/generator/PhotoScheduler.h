// Which photo the next free picture thread takes: the biggest that the memory budget allows.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

/// Orders photos by the memory their decoding takes, biggest first (the decoders that hold a whole
/// picture's coefficients are also the slowest), so the longest pictures do not finish alone at
/// the end of a run, and keeps the memory of the photos under way within a budget: a photo starts
/// only when its memory fits beside theirs (one photo always starts when none is under way). The
/// biggest photo that fits goes first, as long as it leaves room for the other free threads to
/// take the smallest waiting photos; so a few big photos never leave threads idle. Used by one
/// thread.
class CPhotoScheduler {
public:
    explicit CPhotoScheduler(size_t memoryBudget);

    /// Adds a photo: its item number and the memory it needs. Photos of the same memory keep the
    /// order in which they were added.
    void Add(size_t item, size_t memory);
    /// A photo taken from the waiting ones, with the memory it holds until Finished.
    struct Start {
        size_t item;
        size_t memory;
    };
    /// The biggest waiting photo that fits in what the budget has left beside the smallest photos
    /// for the other `freeThreads` - 1 threads, or failing that the biggest that fits; nothing when
    /// none fits or none waits.
    std::optional<Start> Next(size_t freeThreads);
    /// A started photo has ended and gives its memory back.
    void Finished(const Start& start);
    /// True while photos wait to be started.
    bool Waiting() const { return !m_waiting.empty(); }

private:
    size_t m_budget;
    std::vector<Start> m_waiting;  // biggest first
    size_t m_inUse = 0;
    size_t m_running = 0;
};
