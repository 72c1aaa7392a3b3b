// A list kept in order of memory; the first that fits is taken.
#include "PhotoScheduler.h"

#include <algorithm>

CPhotoScheduler::CPhotoScheduler(size_t memoryBudget) : m_budget(memoryBudget) {}

void CPhotoScheduler::Add(size_t item, size_t memory) {
    const auto position =
        std::upper_bound(m_waiting.begin(), m_waiting.end(), memory,
                         [](size_t bytes, const Start& photo) { return bytes > photo.memory; });
    m_waiting.insert(position, Start{item, memory});
}

std::optional<CPhotoScheduler::Start> CPhotoScheduler::Next(size_t freeThreads) {
    if (m_waiting.empty()) return std::nullopt;
    // Room for the other free threads to take the smallest photos, so a few big photos do not
    // leave threads idle; when no photo leaves that room, the biggest that fits at all.
    const size_t otherThreads = freeThreads > 0 ? freeThreads - 1 : 0;
    const size_t room = std::min(otherThreads, m_waiting.size() - 1) * m_waiting.back().memory;
    for (const size_t reserve : {room, size_t{0}}) {
        for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
            if (m_running != 0 && m_inUse + it->memory + reserve > m_budget) continue;
            const Start start = *it;
            m_waiting.erase(it);
            m_inUse += start.memory;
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
