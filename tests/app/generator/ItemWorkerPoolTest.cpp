// The worker pool runs every task, waits for them, and survives a task that throws.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "ItemWorkerPool.h"

TEST(ItemWorkerPoolTest, RunsEveryTaskAndWaitsForThem) {
    // The same checks run for pools built with 1, 3 and 0 threads.
    for (size_t threads : {1u, 3u, 0u}) {
        SCOPED_TRACE(threads);
        std::atomic<int> done{0};
        CItemWorkerPool pool(threads);
        for (int i = 0; i < 50; ++i) {
            pool.Submit([&done, i] {
                // The throwing task 7 must not stop the pool, so 49 tasks count. The pool still
                // accepts and runs work afterwards.
                if (i == 7) throw std::runtime_error("a broken photo");
                ++done;
            });
        }
        pool.WaitUntilIdle();
        EXPECT_EQ(done.load(), 49);
        pool.Submit([&done] { ++done; });
        pool.WaitUntilIdle();
        EXPECT_EQ(done.load(), 50);
    }
}

TEST(ItemWorkerPoolTest, FinishesQueuedTasksWhenDestroyed) {
    std::atomic<int> done{0};
    {
        CItemWorkerPool pool(2);
        for (int i = 0; i < 10; ++i) pool.Submit([&done] { ++done; });
    }
    EXPECT_EQ(done.load(), 10);
}
