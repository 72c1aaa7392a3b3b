// The UI bridge with a hand-run queue standing in for the event loop: values come back, workers
// wait for the UI thread and never the other way round, and Detach releases every worker.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "BridgedPrompt.h"
#include "ManualUiQueue.h"
#include "ScriptedPrompt.h"
#include "UiBridge.h"

namespace {

class UiBridgeTest : public testing::Test {
protected:
    CManualUiQueue m_queue;
    std::shared_ptr<CUiBridge> m_bridge = CUiBridge::Create(m_queue.Poster());
};

}  // namespace

TEST_F(UiBridgeTest, AWorkerGetsTheValueAfterTheUiThreadRanTheCall) {
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<bool> returned = false;
    std::thread::id ranOn;
    std::optional<int> value;
    std::thread worker([&] {
        value = m_bridge->Call([&] {
            ranOn = std::this_thread::get_id();
            // The worker is still waiting while its call runs.
            EXPECT_FALSE(returned.load());
            return 42;
        });
        returned = true;
    });
    m_queue.WaitForPosted(1);
    EXPECT_FALSE(returned.load());  // nothing has run the call yet
    ASSERT_TRUE(m_queue.RunNext([] { return false; }));
    worker.join();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ranOn, uiThread);
}

TEST_F(UiBridgeTest, ACallOnTheUiThreadRunsAtOnce) {
    EXPECT_TRUE(m_bridge->IsUiThread());
    EXPECT_EQ(m_bridge->Call([] { return std::string("direct"); }), "direct");
    bool ran = false;
    EXPECT_TRUE(m_bridge->Call([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_queue.Posted(), 0);
}

TEST_F(UiBridgeTest, DetachWakesAWaitingWorkerAndTheQueuedCallNeverRuns) {
    bool ran = false;
    std::optional<int> value = 1;
    std::thread worker([&] {
        value = m_bridge->Call([&] {
            ran = true;
            return 7;
        });
    });
    m_queue.WaitForPosted(1);
    m_bridge->Detach();
    worker.join();  // released without the queue being run
    EXPECT_EQ(value, std::nullopt);
    m_queue.RunAll();  // the event loop gets to the call later: it is dropped
    EXPECT_FALSE(ran);
    EXPECT_TRUE(m_bridge->IsDetached());
}

TEST_F(UiBridgeTest, CallsAfterDetachFailAtOnceOnEveryThread) {
    m_bridge->Detach();
    m_bridge->Detach();  // twice is harmless
    bool ran = false;
    std::thread worker([&] { EXPECT_FALSE(m_bridge->Call([&] { ran = true; })); });
    worker.join();
    EXPECT_EQ(m_bridge->Call([] { return 1; }), std::nullopt);  // on the UI thread too
    EXPECT_EQ(m_queue.Posted(), 0);
    EXPECT_FALSE(ran);
}

TEST_F(UiBridgeTest, ACallThePosterCannotDeliverReleasesItsWorker) {
    std::thread worker([&] { EXPECT_EQ(m_bridge->Call([] { return 3; }), std::nullopt); });
    m_queue.WaitForPosted(1);
    m_queue.DropAll();  // the event loop ended with the call still queued
    worker.join();

    auto lost = CUiBridge::Create([](CUiBridge::Task) {});
    std::thread second([&] { EXPECT_FALSE(lost->Call([] {})); });
    second.join();
}

TEST_F(UiBridgeTest, ARunningCallFinishesEvenWhenTheWindowClosesInsideIt) {
    // The call shows a message box, and while it is open the user closes the window: the worker
    // must not leave while the call still uses what it passed.
    std::atomic<bool> returned = false;
    std::optional<std::string> value;
    std::thread worker([&] {
        std::string argument = "text";
        value = m_bridge->Call([&] {
            m_bridge->Detach();
            EXPECT_FALSE(returned.load());
            return argument + " shown";
        });
        returned = true;
    });
    m_queue.WaitForPosted(1);
    ASSERT_TRUE(m_queue.RunNext([] { return false; }));
    worker.join();
    EXPECT_EQ(value, "text shown");
}

TEST_F(UiBridgeTest, ManyWorkersAreServedOneCallAtATime) {
    constexpr int kWorkers = 6;
    constexpr int kCalls = 200;
    int total = 0;  // touched only on the UI thread
    std::atomic<int> finished = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < kCalls; ++i) {
                const std::optional<int> now = m_bridge->Call([&] { return ++total; });
                EXPECT_TRUE(now.has_value());
            }
            ++finished;
            m_queue.Wake();
        });
    }
    while (m_queue.RunNext([&] { return finished.load() == kWorkers; })) {
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(total, kWorkers * kCalls);
}

TEST_F(UiBridgeTest, BridgedPromptAsksOnTheUiThreadAndAnswersAloneOnceDetached) {
    CScriptedPrompt target({"yes"});
    CBridgedPrompt prompt(m_bridge, target);
    PromptAnswer answer = PromptAnswer::kNo;
    std::thread worker([&] { answer = prompt.Show("Upload?", PromptStyle::kYesNoQuestion); });
    m_queue.WaitForPosted(1);
    ASSERT_TRUE(m_queue.RunNext([] { return false; }));
    worker.join();
    EXPECT_EQ(answer, PromptAnswer::kYes);

    m_bridge->Detach();
    std::thread after([&] {
        EXPECT_EQ(prompt.Show("again?", PromptStyle::kYesNoQuestion), PromptAnswer::kNo);
        EXPECT_EQ(prompt.Show("note", PromptStyle::kOkWarning), PromptAnswer::kOk);
    });
    after.join();
    EXPECT_EQ(target.Shown(), std::vector<std::string>{"Upload?"});
}
