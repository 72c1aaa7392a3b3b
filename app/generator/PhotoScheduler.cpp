// A list kept in order of size; the first that fits is taken.
#include "PhotoScheduler.h"

#include <algorithm>

CPhotoScheduler::CPhotoScheduler(size_t memoryBudget, MemoryEstimate estimate)
    : m_budget(memoryBudget), m_estimate(std::move(estimate)) {}

void CPhotoScheduler::Add(size_t item, uint64_t fileBytes) {
    // After the photos of the same size or bigger: equal sizes keep the album's order.
    const auto position = std::upper_bound(
        m_waiting.begin(), m_waiting.end(), fileBytes,
        [](uint64_t bytes, const Photo& photo) { return bytes > photo.fileBytes; });
    m_waiting.insert(position, Photo{item, fileBytes, std::nullopt});
}

std::optional<CPhotoScheduler::Start> CPhotoScheduler::Next() {
    size_t headMemory = 0;
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (!it->memory) it->memory = m_estimate ? m_estimate(it->item) : 0;
        const size_t memory = *it->memory;
        const bool head = it == m_waiting.begin();
        if (head) headMemory = memory;
        // A photo passes the biggest waiting one only when it leaves room for it, or takes so
        // little that it cannot keep it waiting for long.
        const bool fits =
            m_inUse + memory <= m_budget &&
            (head || memory <= m_budget / kSmallShare || m_inUse + memory + headMemory <= m_budget);
        if (m_running == 0 || fits) {
            const Start start{it->item, memory};
            m_waiting.erase(it);
            m_inUse += memory;
            ++m_running;
            return start;
        }
    }
    return std::nullopt;
}

void CPhotoScheduler::Finished(const Start& start) {
    m_inUse -= std::min(m_inUse, start.memory);
    if (m_running > 0) --m_running;
}
