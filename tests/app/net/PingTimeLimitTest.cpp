// A statistics server that trickles its reply: each ping ends at its time limit, and only one
// version check runs at a time however often the timer ticks.
#include <chrono>
#include <thread>

#include "CheckVersionThread.h"
#include "PingFixture.h"
#include "TricklingHttpServer.h"
#include "Utf16.h"

namespace {

/// A full answer (a promotion list) sent one byte every 50 ms: a few seconds in all.
std::string TrickledAnswer() {
    return TricklingHttpServer::Ok(Utf16ToLeBytes(u"1,page1,One - first"));
}

struct PingTimeLimitTest : PingFixture {
    std::shared_ptr<CPromoClient> MakeClient(const TricklingHttpServer& server,
                                             std::chrono::milliseconds limit) {
        return std::make_shared<CPromoClient>(12, "2.01", Store(), clock, kSystem,
                                              "127.0.0.1:" + std::to_string(server.Port()), limit);
    }
    /// Waits (bounded) until no version check of `client` runs.
    static bool WaitForTheCheckToEnd(const CPromoClient& client) {
        for (int i = 0; i < 3000 && client.VersionCheckRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !client.VersionCheckRunning();
    }
};

}  // namespace

TEST_F(PingTimeLimitTest, ATricklingServerCannotHoldAPingPastItsTimeLimit) {
    TricklingHttpServer server(TrickledAnswer(), std::chrono::milliseconds(50));
    const std::shared_ptr<CPromoClient> client =
        MakeClient(server, std::chrono::milliseconds(1000));
    // Given up before the answer was whole: nothing stored, so the next tick pings again.
    EXPECT_FALSE(client->PingAndCheckVersion());
    EXPECT_EQ(client->LoadAdCache(), u"");
    EXPECT_EQ(client->LastPing(), 0u);
    EXPECT_TRUE(server.WaitUntil([](int, int open) { return open == 0; }));
    EXPECT_FALSE(client->PingAndCheckVersion());
    EXPECT_EQ(server.Accepted(), 2);
}

TEST_F(PingTimeLimitTest, ATickWhileACheckRunsStartsNone) {
    TricklingHttpServer server(TrickledAnswer(), std::chrono::milliseconds(50));
    const std::shared_ptr<CPromoClient> client =
        MakeClient(server, std::chrono::milliseconds(2000));
    ASSERT_TRUE(StartCheckVersionThread(client, nullptr, nullptr));
    ASSERT_TRUE(server.WaitUntil([](int accepted, int) { return accepted == 1; }));
    for (int tick = 0; tick < 5; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_FALSE(StartCheckVersionThread(client, nullptr, nullptr));
    }
    // The running check ends at its time limit and lets go of its connection.
    ASSERT_TRUE(WaitForTheCheckToEnd(*client));
    EXPECT_TRUE(server.WaitUntil([](int, int open) { return open == 0; }));
    EXPECT_EQ(server.Accepted(), 1);

    // The next tick starts a check again.
    ASSERT_TRUE(StartCheckVersionThread(client, nullptr, nullptr));
    EXPECT_TRUE(server.WaitUntil([](int accepted, int) { return accepted == 2; }));
    EXPECT_TRUE(WaitForTheCheckToEnd(*client));
}
