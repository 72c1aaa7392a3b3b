// The pool hands a returned block out again for a request of about its size, within its limit.
#include <gtest/gtest.h>

#include <cstring>

#include "LargeBufferPool.h"

TEST(LargeBufferPoolTest, ReusesReturnedBlocksOfAboutTheSizeAsked) {
    constexpr size_t kMegabyte = size_t{1} << 20;
    CLargeBufferPool pool;
    pool.SetLimit(16 * kMegabyte);
    void* first = nullptr;
    {
        CLargeBufferPool::CLease lease = pool.Acquire(3 * kMegabyte);
        ASSERT_NE(lease.Data(), nullptr);
        std::memset(lease.Data(), 1, 3 * kMegabyte);
        first = lease.Data();
    }
    // A much smaller request gets a block of its own; one of the same size gets the kept block.
    CLargeBufferPool::CLease small = pool.Acquire(kMegabyte);
    ASSERT_NE(small.Data(), nullptr);
    EXPECT_NE(small.Data(), first);
    CLargeBufferPool::CLease again = pool.Acquire(3 * kMegabyte);
    EXPECT_EQ(again.Data(), first);
    // Blocks in use are never refused, even beyond the limit.
    CLargeBufferPool::CLease large = pool.Acquire(32 * kMegabyte);
    ASSERT_NE(large.Data(), nullptr);
    std::memset(large.Data(), 2, 32 * kMegabyte);
    large.Reset();
    CLargeBufferPool::CLease moved = std::move(again);
    EXPECT_EQ(moved.Data(), first);
    EXPECT_EQ(again.Data(), nullptr);
    pool.ReleaseUnused();
}
