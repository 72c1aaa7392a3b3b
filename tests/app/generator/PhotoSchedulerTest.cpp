// Biggest photos first, within the memory budget, and never none under way.
#include <gtest/gtest.h>

#include <map>

#include "PhotoScheduler.h"

namespace {

// Starts photos until none fits, and gives their items in order.
std::vector<size_t> StartAll(CPhotoScheduler& scheduler,
                             std::vector<CPhotoScheduler::Start>& started) {
    std::vector<size_t> items;
    while (auto next = scheduler.Next()) {
        items.push_back(next->item);
        started.push_back(*next);
    }
    return items;
}

}  // namespace

TEST(PhotoSchedulerTest, StartsTheBiggestFilesFirstWithinTheBudget) {
    // item: file bytes, memory
    const std::map<size_t, std::pair<uint64_t, size_t>> photos = {
        {0, {100, 10}}, {1, {900, 60}}, {2, {500, 50}}, {3, {500, 30}}, {4, {50, 5}}};
    std::vector<size_t> asked;
    CPhotoScheduler scheduler(100, [&](size_t item) {
        asked.push_back(item);
        return photos.at(item).second;
    });
    for (const auto& [item, photo] : photos) scheduler.Add(item, photo.first);
    std::vector<CPhotoScheduler::Start> started;
    // 1 (60) goes first; 2 (50) does not fit beside it; 3 (30) would, but would then keep 2 waiting
    // longer; only the small 4 (5, at most a sixteenth of the budget) passes 2.
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{1, 4}));
    EXPECT_TRUE(scheduler.Waiting());
    scheduler.Finished(started[0]);  // 1 ends: 2, 3 and 0 fit now, in order of size
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{2, 3, 0}));
    EXPECT_FALSE(scheduler.Waiting());
    // Each memory was asked for once.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

TEST(PhotoSchedulerTest, APhotoBeyondTheBudgetStartsAlone) {
    CPhotoScheduler scheduler(10, [](size_t item) { return item == 0 ? size_t{500} : size_t{8}; });
    scheduler.Add(0, 1000);
    scheduler.Add(1, 10);
    std::vector<CPhotoScheduler::Start> started;
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{0}));
    scheduler.Finished(started[0]);
    EXPECT_EQ(StartAll(scheduler, started), (std::vector<size_t>{1}));
}
