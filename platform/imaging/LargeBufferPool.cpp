// Anonymous mappings in whole huge pages, kept in a list of unused blocks for the best fit.
#include "LargeBufferPool.h"

#include <sys/mman.h>

#include <algorithm>

namespace {

// Blocks are whole 2 MiB pages, so the system can back them with huge pages (far fewer faults
// and TLB misses while a decoder walks a buffer of a hundred megabytes).
constexpr size_t kBlockUnit = size_t{2} << 20;

void* MapBlock(size_t size) {
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    ::madvise(data, size, MADV_HUGEPAGE);
#endif
    return data;
}

}  // namespace

CLargeBufferPool::CLease::CLease(CLease&& other) noexcept
    : m_pool(other.m_pool), m_data(other.m_data), m_size(other.m_size) {
    other.m_pool = nullptr;
    other.m_data = nullptr;
    other.m_size = 0;
}

CLargeBufferPool::CLease& CLargeBufferPool::CLease::operator=(CLease&& other) noexcept {
    if (this != &other) {
        Reset();
        std::swap(m_pool, other.m_pool);
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }
    return *this;
}

void CLargeBufferPool::CLease::Reset() {
    if (m_pool && m_data) m_pool->Return(m_data, m_size);
    m_pool = nullptr;
    m_data = nullptr;
    m_size = 0;
}

CLargeBufferPool& CLargeBufferPool::Instance() {
    static CLargeBufferPool pool;
    return pool;
}

CLargeBufferPool::~CLargeBufferPool() {
    ReleaseUnused();
}

CLargeBufferPool::CLease CLargeBufferPool::Acquire(size_t bytes) {
    const size_t size = (std::max<size_t>(bytes, 1) + kBlockUnit - 1) / kBlockUnit * kBlockUnit;
    CLease lease;
    {
        std::lock_guard lock(m_mutex);
        // The smallest unused block that is large enough, but not much larger: a large block
        // spent on a small request would have to be mapped again for the next large one.
        auto best = m_unused.end();
        for (auto it = m_unused.begin(); it != m_unused.end(); ++it) {
            if (it->size >= size && it->size <= size + size / 4 &&
                (best == m_unused.end() || it->size < best->size)) {
                best = it;
            }
        }
        if (best != m_unused.end()) {
            lease.m_pool = this;
            lease.m_data = best->data;
            lease.m_size = best->size;
            m_unusedBytes -= best->size;
            m_inUseBytes += best->size;
            m_unused.erase(best);
            return lease;
        }
        // Nothing fits: make room for the new block.
        TrimUnusedTo(UnusedAllowance(size));
        m_inUseBytes += size;
    }
    void* data = MapBlock(size);
    if (!data) {
        std::lock_guard lock(m_mutex);
        m_inUseBytes -= size;
        return lease;
    }
    lease.m_pool = this;
    lease.m_data = data;
    lease.m_size = size;
    return lease;
}

void CLargeBufferPool::Return(void* data, size_t size) {
    std::lock_guard lock(m_mutex);
    m_inUseBytes -= size;
    m_unused.push_back({data, size});
    m_unusedBytes += size;
    TrimUnusedTo(UnusedAllowance(0));
}

void CLargeBufferPool::SetLimit(size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_limit = bytes;
    TrimUnusedTo(UnusedAllowance(0));
}

void CLargeBufferPool::ReleaseUnused() {
    std::lock_guard lock(m_mutex);
    TrimUnusedTo(0);
}

size_t CLargeBufferPool::UnusedAllowance(size_t more) const {
    const size_t taken = m_inUseBytes + more;
    return m_limit > taken ? m_limit - taken : 0;
}

void CLargeBufferPool::TrimUnusedTo(size_t limit) {
    // The smallest go first: a large block serves any later request.
    std::sort(m_unused.begin(), m_unused.end(),
              [](const Block& a, const Block& b) { return a.size > b.size; });
    while (m_unusedBytes > limit && !m_unused.empty()) {
        const Block block = m_unused.back();
        m_unused.pop_back();
        ::munmap(block.data, block.size);
        m_unusedBytes -= block.size;
    }
}
