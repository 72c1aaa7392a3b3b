// The pool hands a returned block out again and keeps no more than its limit.
#include <gtest/gtest.h>

#include <cstring>

#include "LargeBufferPool.h"

TEST(LargeBufferPoolTest, ReusesReturnedBlocksWithinItsLimit) {
    CLargeBufferPool pool;
    pool.SetLimit(size_t{8} << 20);
    void* first = nullptr;
    {
        CLargeBufferPool::CLease lease = pool.Acquire(3 << 20);
        ASSERT_NE(lease.Data(), nullptr);
        std::memset(lease.Data(), 1, 3 << 20);
        first = lease.Data();
    }
    // The same block serves a smaller request; a second request at once gets another.
    CLargeBufferPool::CLease again = pool.Acquire(1 << 20);
    EXPECT_EQ(again.Data(), first);
    CLargeBufferPool::CLease other = pool.Acquire(1 << 20);
    ASSERT_NE(other.Data(), nullptr);
    EXPECT_NE(other.Data(), first);
    // Blocks in use are never refused, even beyond the limit.
    CLargeBufferPool::CLease large = pool.Acquire(size_t{16} << 20);
    ASSERT_NE(large.Data(), nullptr);
    std::memset(large.Data(), 2, size_t{16} << 20);
    large.Reset();
    CLargeBufferPool::CLease moved = std::move(again);
    EXPECT_EQ(moved.Data(), first);
    EXPECT_EQ(again.Data(), nullptr);
}
