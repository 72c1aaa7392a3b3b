// The overall time limit of a request against a server that trickles its reply or never starts it.
#include <gtest/gtest.h>

#include <chrono>

#include "HttpClient.h"
#include "TestFiles.h"
#include "TricklingHttpServer.h"

TEST(HttpTimeLimitTest, ASlowReplyEndsTheRequestAtItsTimeLimit) {
    // One byte every 50 ms keeps libcurl's stall check content: this reply would take several
    // seconds, far past the limit of 1000 ms.
    const std::string trickled = TricklingHttpServer::Ok(std::string(40, 'x'));
    struct Case {
        const char* name;
        std::string reply;
        bool put;
    };
    const Case cases[] = {
        {"GET, the reply trickles", trickled, false},
        {"GET, the reply never starts", "", false},
        {"PUT, the reply trickles", trickled, true},
    };
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb.pkg", std::string(10000, 'p'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TricklingHttpServer server(c.reply, std::chrono::milliseconds(50));
        CHttpClient client;
        client.m_nTimeLimitMilliseconds = 1000;
        client.m_strRequestUrl = server.Url();
        ASSERT_TRUE(client.Open());
        const bool answered = c.put ? client.PutFile(server.Url(), folder / "ToWeb.pkg")
                                    : client.Request(server.Url()) != nullptr;
        EXPECT_FALSE(answered);
        EXPECT_EQ(client.LastError(), server.Url() + ": no complete reply within 1000 ms");
        // Not sent again once the time is up, and the connection is given up.
        EXPECT_EQ(server.Accepted(), 1);
        EXPECT_TRUE(server.WaitUntil([](int, int open) { return open == 0; }));
    }
}

TEST(HttpTimeLimitTest, AReplyWithinTheLimitIsTaken) {
    TricklingHttpServer server(TricklingHttpServer::Ok("OK0"), std::chrono::milliseconds(1));
    CHttpClient client;
    client.m_nTimeLimitMilliseconds = 20000;
    client.m_strRequestUrl = server.Url();
    ASSERT_TRUE(client.Open());
    const char* body = client.Request(server.Url());
    ASSERT_NE(body, nullptr) << client.LastError();
    EXPECT_STREQ(body, "OK0");
}
