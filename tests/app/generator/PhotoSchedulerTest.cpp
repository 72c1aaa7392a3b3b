// Biggest photos first, within the memory budget, and never none under way.
#include <gtest/gtest.h>

#include "PhotoScheduler.h"

namespace {

// Starts photos until none fits (with `threads` 0: however many threads there are, each asking
// as the last free one) or the threads are taken, and gives their items in order.
std::vector<size_t> StartAll(CPhotoScheduler& scheduler,
                             std::vector<CPhotoScheduler::Start>& started, size_t threads = 0) {
    std::vector<size_t> items;
    for (size_t free = threads; threads == 0 || free > 0; --free) {
        auto next = scheduler.Next(threads == 0 ? 1 : free);
        if (!next) break;
        items.push_back(next->item);
        started.push_back(*next);
    }
    return items;
}

}  // namespace

TEST(PhotoSchedulerTest, StartsTheBiggestFirstWithinTheBudget) {
    CPhotoScheduler scheduler(100);
    // item, memory
    const size_t photos[][2] = {{0, 10}, {1, 60}, {2, 50}, {3, 30}, {4, 5}, {5, 10}};
    for (const auto& photo : photos) scheduler.Add(photo[0], photo[1]);
    std::vector<CPhotoScheduler::Start> started;
    // 1 (60) goes first; 2 (50) does not fit beside it, 3 (30) does, then 0 (10) of the two of the
    // same size that came first; nothing more fits.
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{1, 3, 0}));
    EXPECT_TRUE(scheduler.Waiting());
    scheduler.Finished(started[0]);  // 1 ends: 2 fits now, and 5 beside it
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{2, 5}));
    scheduler.Finished(started[1]);  // 3 ends: room for 4
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{4}));
    EXPECT_FALSE(scheduler.Waiting());
}

TEST(PhotoSchedulerTest, BigPhotosLeaveRoomForTheOtherFreeThreads) {
    CPhotoScheduler scheduler(100);
    const size_t photos[][2] = {{0, 60}, {1, 50}, {2, 10}, {3, 10}, {4, 10}, {5, 10}};
    for (const auto& photo : photos) scheduler.Add(photo[0], photo[1]);
    std::vector<CPhotoScheduler::Start> started;
    // Four free threads: 0 (60) leaves room for three small photos; 1 (50) would not.
    EXPECT_EQ(StartAll(scheduler, started, 4), (std::vector<size_t>{0, 2, 3, 4}));
    // Once they end, the free threads take 1 and the last small photo.
    for (size_t i = 0; i < 4; ++i) scheduler.Finished(started[i]);
    EXPECT_EQ(StartAll(scheduler, started, 4), (std::vector<size_t>{1, 5}));
}

TEST(PhotoSchedulerTest, APhotoBeyondTheBudgetStartsAlone) {
    CPhotoScheduler scheduler(10);
    scheduler.Add(0, 500);
    scheduler.Add(1, 8);
    std::vector<CPhotoScheduler::Start> started;
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{0}));
    scheduler.Finished(started[0]);
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{1}));
}
