// Which photo the next free picture thread takes: the biggest that the memory budget allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/// Orders photos biggest file first, so the longest pictures do not finish alone at the end of a
/// run, and keeps the memory of the photos under way within a budget: a photo starts only when
/// its memory fits beside theirs (one photo always starts when none is under way). A smaller photo
/// goes before a bigger one that does not fit yet only when it leaves room for it or needs little
/// memory. Used by one thread.
class CPhotoScheduler {
public:
    /// Tells how much memory the photo of an item needs; asked once per photo, when it is next.
    using MemoryEstimate = std::function<size_t(size_t item)>;

    CPhotoScheduler(size_t memoryBudget, MemoryEstimate estimate);

    /// Adds a photo: its item number and its file size.
    void Add(size_t item, uint64_t fileBytes);
    /// A photo taken from the waiting ones, with the memory it holds until Finished: the biggest
    /// whose memory fits in what the budget has left; nothing when none fits or none waits.
    struct Start {
        size_t item;
        size_t memory;
    };
    std::optional<Start> Next();
    /// A started photo has ended and gives its memory back.
    void Finished(const Start& start);
    /// True while photos wait to be started.
    bool Waiting() const { return !m_waiting.empty(); }

private:
    struct Photo {
        size_t item;
        uint64_t fileBytes;
        std::optional<size_t> memory;
    };
    // A photo needing at most this share of the budget may always go ahead.
    static constexpr size_t kSmallShare = 16;
    size_t m_budget;
    MemoryEstimate m_estimate;
    std::vector<Photo> m_waiting;  // biggest first
    size_t m_inUse = 0;
    size_t m_running = 0;
};
