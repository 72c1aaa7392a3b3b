// Large working buffers of the picture decoders, kept for reuse between pictures.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

/// Hands out large, page-aligned memory blocks and keeps returned ones for the next picture, so a
/// decoder's big buffers are neither mapped, faulted in and zeroed by the system nor unmapped for
/// every picture. Unused blocks are kept only while all blocks together, in use or not, stay within
/// the limit; blocks in use are never refused. Thread-safe; one pool serves the whole process.
class CLargeBufferPool {
public:
    /// Memory of one block, returned to the pool when the lease ends.
    class CLease {
    public:
        CLease() = default;
        ~CLease() { Reset(); }
        CLease(CLease&& other) noexcept;
        CLease& operator=(CLease&& other) noexcept;
        CLease(const CLease&) = delete;
        CLease& operator=(const CLease&) = delete;

        /// The block's first byte; null for an empty lease. Its contents are undefined.
        void* Data() const { return m_data; }
        /// Returns the block to its pool.
        void Reset();

    private:
        friend class CLargeBufferPool;
        CLargeBufferPool* m_pool = nullptr;
        void* m_data = nullptr;
        size_t m_size = 0;
    };

    /// The process's pool.
    static CLargeBufferPool& Instance();

    /// A block of at least `bytes`; an empty lease when the system has no memory for it.
    CLease Acquire(size_t bytes);
    /// Sets the limit (default 256 MiB), freeing unused blocks beyond it.
    void SetLimit(size_t bytes);
    /// Gives every unused block back to the system (for example when a gallery is finished).
    void ReleaseUnused();

    CLargeBufferPool() = default;
    ~CLargeBufferPool();
    CLargeBufferPool(const CLargeBufferPool&) = delete;
    CLargeBufferPool& operator=(const CLargeBufferPool&) = delete;

private:
    struct Block {
        void* data;
        size_t size;
    };
    void Return(void* data, size_t size);
    // Unmaps unused blocks, smallest first, until at most `bytes` of them are kept. Lock held.
    void TrimUnusedTo(size_t bytes);
    // What the unused blocks may hold beside the blocks in use and `more`. Lock held.
    size_t UnusedAllowance(size_t more) const;

    std::mutex m_mutex;
    std::vector<Block> m_unused;
    size_t m_unusedBytes = 0;
    size_t m_inUseBytes = 0;
    size_t m_limit = size_t{256} << 20;
};
