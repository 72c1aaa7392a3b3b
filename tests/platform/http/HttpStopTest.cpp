// The stop flag while a request waits for a reply that the server holds back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "HttpClient.h"
#include "NotifyRecorder.h"
#include "RecordingHttpServer.h"
#include "TestFiles.h"

namespace {

/// A server whose handler holds its reply until the test lets it go (or a long bound runs out).
class DelayingServer {
public:
    DelayingServer()
        : m_server([this](const RecordedRequest&) {
              std::unique_lock<std::mutex> lock(m_mutex);
              m_arrived = true;
              m_changed.notify_all();
              if (!m_changed.wait_for(lock, std::chrono::seconds(30),
                                      [this] { return m_released; }))
                  m_heldToTheEnd = true;
              return CannedReply::Ok("OK");
          }) {}

    /// Waits (bounded) until a request has reached the handler.
    bool WaitForArrival() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_arrived; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    /// True when the reply was held until the bound ran out: nobody came back before it.
    bool HeldToTheEnd() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heldToTheEnd;
    }
    std::string Url() const { return m_server.Url(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_released = false;
    bool m_heldToTheEnd = false;
    RecordingHttpServer m_server;
};

/// Records progress and tells when the whole PUT body has been handed over.
struct BodyWatcher : NotifyRecorder {
    void OnHttpProgress(int percent) override {
        NotifyRecorder::OnHttpProgress(percent);
        if (percent == 100) bodyHandedOver = true;
    }
    std::atomic<bool> bodyHandedOver{false};
};

}  // namespace

TEST(HttpStopTest, AStopEndsTheWaitForAHeldBackReply) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb.pkg", std::string(10000, 'x'));
    for (const bool put : {false, true}) {
        SCOPED_TRACE(put ? "PUT" : "GET");
        DelayingServer server;
        std::atomic<bool> stop{false};
        BodyWatcher notify;
        std::thread stopper([&] {
            // The request is in the server's hands and, for a PUT, its body is sent.
            if (server.WaitForArrival()) {
                for (int i = 0; put && !notify.bodyHandedOver && i < 1000; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            stop = true;
        });
        CHttpClient client;
        client.m_hNotifyWnd = &notify;
        client.m_pbStop = &stop;
        client.m_strRequestUrl = server.Url();
        ASSERT_TRUE(client.Open());
        bool answered;
        if (put) {
            client.m_nChunkSize = 4096;
            answered = client.PutFile(server.Url(), folder / "ToWeb.pkg");
        } else {
            answered = client.Request(server.Url()) != nullptr;
        }
        // Back before the server let its reply go.
        server.Release();
        stopper.join();
        EXPECT_FALSE(answered);
        EXPECT_NE(client.LastError().find("stopped"), std::string::npos) << client.LastError();
        EXPECT_FALSE(server.HeldToTheEnd());
        if (put) {
            EXPECT_EQ(notify.progress.back(), 100);
            EXPECT_EQ(client.BytesSent(), 10000);
        }
    }
}

TEST(HttpStopTest, AFlagSetBeforeTheRequestLetsItsFirstSendRunToItsEnd) {
    RecordingHttpServer server([](const RecordedRequest&) { return CannedReply::Ok("OK0"); });
    const std::atomic<bool> stop{true};
    CHttpClient client;
    client.m_pbStop = &stop;
    client.m_strRequestUrl = server.Url();
    ASSERT_TRUE(client.Open());
    const char* body = client.Request(server.Url());
    ASSERT_NE(body, nullptr) << client.LastError();
    EXPECT_STREQ(body, "OK0");
    EXPECT_EQ(server.Requests().size(), 1u);
}
