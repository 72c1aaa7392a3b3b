// CHttpClient::PutFile: a file streamed from a resume offset as one body of declared length.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "HttpClient.h"
#include "NotifyRecorder.h"
#include "RecordingHttpServer.h"
#include "TestFiles.h"

namespace {

// Each byte depends on its position. The i / 251 term keeps the sequence from repeating every 256
// bytes, so a body taken from the wrong offset is unlikely to match the expected slice.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Gathers everything a test asserts on after the call: the result, the notifications, the requests
// the server recorded and the client's error text.
struct PutOutcome {
    bool ok = false;
    NotifyRecorder notify;
    std::vector<RecordedRequest> requests;
    std::string error;
};

// Sets up a client against the server, adds two header lines and opens it. The chunk size and
// resume offset are set after Open and before PutFile. The server's requests are read only after
// PutFile has returned.
PutOutcome Put(RecordingHttpServer& server, const std::string& path, int64_t offset, int32_t chunk,
               const std::atomic<bool>* stop = nullptr) {
    PutOutcome outcome;
    CHttpClient client;
    client.m_hNotifyWnd = &outcome.notify;
    client.m_pbStop = stop;
    client.m_strRequestUrl = server.Url();
    client.AddHeader("X-AuthEmail: 61\r\n");
    client.AddHeader("X-Command: PUT\r\n");
    EXPECT_TRUE(client.Open());
    client.m_nChunkSize = chunk;
    client.m_nResumeOffset = offset;
    outcome.ok = client.PutFile(server.Url(), path);
    outcome.error = client.LastError();
    outcome.requests = server.Requests();
    return outcome;
}

}  // namespace

TEST(HttpPutTest, SendsTheFileFromTheResumeOffset) {
    TempFolder folder;
    const std::string content = Pattern(10000);
    WriteWholeFile(folder / "ToWeb.pkg", content);
    struct Case {
        int64_t offset;
        size_t sent;
    };
    // The number sent is 10000 minus the offset, held within 0 to 10000. An offset of -5 sends the
    // whole file, 4096 sends 5904, and 10000 or 20000 send nothing but still make one PUT.
    const Case cases[] = {{0, 10000}, {-5, 10000}, {1, 9999}, {4096, 5904},
                          {9999, 1},  {10000, 0},  {20000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        RecordingHttpServer server([](const RecordedRequest&) { return CannedReply::Ok("OK"); });
        PutOutcome outcome = Put(server, folder / "ToWeb.pkg", c.offset, 4096);
        EXPECT_TRUE(outcome.ok) << outcome.error;
        ASSERT_EQ(outcome.requests.size(), 1u);
        const RecordedRequest& request = outcome.requests[0];
        EXPECT_EQ(request.method, "PUT");
        // The length is declared up front, with no chunked encoding and no Expect header, so the
        // whole body goes out in this single request.
        EXPECT_EQ(request.Header("Content-Length"), std::to_string(c.sent));
        EXPECT_FALSE(request.HasHeader("Transfer-Encoding"));
        EXPECT_FALSE(request.HasHeader("Expect"));
        EXPECT_EQ(request.Header("X-Command"), "PUT");
        EXPECT_EQ(request.Header("User-Agent"), "Tessaray Client");
        // The body is the tail of the file: for offset 4096 that is content.substr(4096), 5904
        // bytes.
        EXPECT_EQ(request.body, content.substr(content.size() - c.sent));
        EXPECT_EQ(outcome.notify.done, 1);
        // Done is reported exactly once in every case. Progress ends at 100 only when something
        // was sent; with nothing sent there is no progress report at all.
        if (c.sent > 0) {
            EXPECT_EQ(outcome.notify.progress.back(), 100);
        } else {
            EXPECT_TRUE(outcome.notify.progress.empty());
        }
    }
}

TEST(HttpPutTest, ReportsProgressAfterEveryChunk) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb.pkg", Pattern(10000));
    RecordingHttpServer server;
    PutOutcome outcome = Put(server, folder / "ToWeb.pkg", 0, 4096);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    // The percentage is truncated: 4096 of 10000 bytes gives 40, 8192 gives 81, and the last 1808
    // bytes bring it to 100.
    EXPECT_EQ(outcome.notify.progress, (std::vector<int>{40, 81, 100}));
}

TEST(HttpPutTest, ALargeFileGoesOutWholeWithAProgressReportPerChunk) {
    TempFolder folder;
    // The file is 3 MiB plus 5 bytes, so it takes many chunks and has a short final one. At offset
    // 0 that is 3145728 / 4096 = 768 full chunks plus one, 769 reports.
    const std::string content = Pattern((3u << 20) + 5);
    WriteWholeFile(folder / "ToWeb.pkg", content);
    for (const int64_t offset : {int64_t{0}, int64_t{12345}, int64_t{(1 << 20) + 1}}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        RecordingHttpServer server;
        PutOutcome outcome = Put(server, folder / "ToWeb.pkg", offset, 4096);
        EXPECT_TRUE(outcome.ok) << outcome.error;
        ASSERT_EQ(outcome.requests.size(), 1u);
        // The bodies are compared with == rather than EXPECT_EQ, so a failure does not print
        // megabytes of bytes.
        EXPECT_TRUE(outcome.requests[0].body == content.substr(static_cast<size_t>(offset)));
        const int64_t toSend = static_cast<int64_t>(content.size()) - offset;
        // One report per chunk, rounded up: (toSend + 4095) / 4096.
        EXPECT_EQ(static_cast<int64_t>(outcome.notify.progress.size()), (toSend + 4095) / 4096);
        EXPECT_TRUE(std::is_sorted(outcome.notify.progress.begin(), outcome.notify.progress.end()));
        EXPECT_EQ(outcome.notify.progress.back(), 100);
    }
}

// No connection is made at all, so the file is opened before the client connects. The error names
// the file, and done is still reported once.
TEST(HttpPutTest, AMissingFileIsAFailureAndNothingIsSent) {
    TempFolder folder;
    RecordingHttpServer server;
    PutOutcome outcome = Put(server, folder / "missing.pkg", 0, 4096);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("missing.pkg"), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.notify.done, 1);
    EXPECT_EQ(server.Connections(), 0);
}

// The progress callback sets the flag once half is reported. The client checks it between chunks,
// so at least half the body is sent but not all of it, while Content-Length still declares the
// full 100000.
TEST(HttpPutTest, AStopBetweenChunksCutsTheBodyAndIsAFailure) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb.pkg", Pattern(100000));
    RecordingHttpServer server;
    std::atomic<bool> stop{false};
    struct StopAtHalf : NotifyRecorder {
        std::atomic<bool>* stop = nullptr;
        void OnHttpProgress(int percent) override {
            NotifyRecorder::OnHttpProgress(percent);
            if (percent >= 50) *stop = true;
        }
    };
    StopAtHalf notify;
    notify.stop = &stop;
    CHttpClient client;
    client.m_hNotifyWnd = &notify;
    client.m_pbStop = &stop;
    client.m_strRequestUrl = server.Url();
    ASSERT_TRUE(client.Open());
    client.m_nChunkSize = 4096;
    EXPECT_FALSE(client.PutFile(server.Url(), folder / "ToWeb.pkg"));
    EXPECT_EQ(notify.done, 1);
    EXPECT_LT(client.BytesSent(), 100000);
    EXPECT_GE(client.BytesSent(), 50000);
    // The client gives up before the server finishes reading, hence the bounded wait for the
    // recorded request.
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(server.Requests()[0].Header("Content-Length"), "100000");
    EXPECT_LT(server.Requests()[0].body.size(), 100000u);
}

TEST(HttpPutTest, AConnectionCutByTheServerIsAFailure) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb.pkg", Pattern(4u << 20));
    // The server reads 100000 body bytes of the 4 MiB upload and then closes without writing any
    // reply.
    RecordingHttpServer server([](const RecordedRequest&) {
        CannedReply reply;
        reply.readBodyAtMost = 100000;
        return reply;
    });
    PutOutcome outcome = Put(server, folder / "ToWeb.pkg", 0, 4096);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(outcome.notify.done, 1);
}

TEST(HttpPutTest, ThePutGoesPlainForAnHttpUrl) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb.pkg", "abc");
    RecordingHttpServer server;
    // A 2048-byte chunk is larger than the 3-byte file, so the body goes out in one piece.
    PutOutcome outcome = Put(server, folder / "ToWeb.pkg", 0, 2048);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.requests.at(0).body, "abc");
}
