// CHttpClient GET requests against a recording server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>

#include "HttpClient.h"
#include "NotifyRecorder.h"
#include "RecordingHttpServer.h"

namespace {

/// Opens a client for `url` with the given extra lines and makes the GET.
const char* Get(CHttpClient& client, const std::string& url,
                const std::vector<std::string>& lines = {}) {
    // The URL is set before Open because Open checks m_strRequestUrl. A failed Open returns
    // nullptr, which leaves the reason in LastError.
    client.m_strRequestUrl = url;
    // Each line is passed with its own CR LF, the same form the server then receives.
    for (const std::string& line : lines) client.AddHeader(line);
    if (!client.Open()) return nullptr;
    return client.Request(url);
}

}  // namespace

// 2048 is the chunk size. The body bodies in the next test go past it, which makes the client read
// more than one chunk.
TEST(HttpClientTest, ConstructionGivesTheDocumentedDefaults) {
    CHttpClient client;
    EXPECT_EQ(client.m_strUserAgent, "Tessaray Client");
    EXPECT_EQ(client.m_nChunkSize, 2048);
    EXPECT_EQ(client.m_nResumeOffset, 0);
    EXPECT_EQ(client.m_nBodyLength, 0);
    EXPECT_TRUE(client.m_listHeaders.empty());
    EXPECT_EQ(CHttpClient("Other").m_strUserAgent, "Other");
}

// The body is returned whatever the status. A 302 is not followed, and the 301 test further down
// is the case that is.
TEST(HttpClientTest, GetReturnsTheWholeBodyOfAnyStatus) {
    struct Case {
        int status;
        std::string body;
    };
    const Case cases[] = {
        {200, ""},
        {200, "OK0"},
        {200, std::string(8191, 'a')},
        {200, std::string(100000, 'b') + "end"},
        {404, "<html><body>Not here</body></html>"},
        {500, "<html>broken</html>"},
        {302, "moved, but not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " with " + std::to_string(c.body.size()) +
                     " bytes");
        RecordingHttpServer server([&](const RecordedRequest&) {
            // The 302's Location points to port 1, so following it would fail the request.
            return CannedReply::Status(c.status, c.body,
                                       c.status == 302 ? "Location: http://127.0.0.1:1/\r\n" : "");
        });
        CHttpClient client;
        const char* body = Get(client, server.Url());
        ASSERT_NE(body, nullptr) << client.LastError();
        EXPECT_EQ(client.m_nBodyLength, static_cast<int32_t>(c.body.size()));
        EXPECT_EQ(std::string(body, client.m_nBodyLength), c.body);
        // The body buffer is NUL-terminated one byte past m_nBodyLength. That is why Follows301
        // can use EXPECT_STREQ.
        EXPECT_EQ(body[client.m_nBodyLength], '\0');
        EXPECT_EQ(client.QueryStatusCode(), c.status);
        EXPECT_EQ(client.m_nStatusCode, c.status);
        EXPECT_EQ(server.Requests().size(), 1u);
        // FreeBody releases the body and sets the length back to 0.
        client.FreeBody();
        EXPECT_EQ(client.m_nBodyLength, 0);
    }
}

TEST(HttpClientTest, SendsTheExtraLinesByteForByte) {
    RecordingHttpServer server;
    CHttpClient client;
    // The extra lines must reach the server in order and unchanged, including "X-AuthEmail: " with
    // an empty value.
    ASSERT_NE(Get(client, server.Url("/cgi-bin/u.cgi?x=1"),
                  {"X-AuthEmail: \r\n", "X-AuthPassword: P\r\n", "X-GalleryName: G\r\n",
                   "X-FileSize: 47\r\n", "X-Command: INIT\r\n"}),
              nullptr)
        << client.LastError();
    const RecordedRequest request = server.Requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/cgi-bin/u.cgi?x=1");
    EXPECT_NE(request.head.find(
                  "\r\nX-AuthEmail: \r\nX-AuthPassword: P\r\nX-GalleryName: G\r\nX-FileSize: 47\r\n"
                  "X-Command: INIT\r\n"),
              std::string::npos)
        << request.head;
    EXPECT_EQ(request.Header("User-Agent"), "Tessaray Client");
    EXPECT_EQ(request.Header("Accept"), "*/*");
    // A GET carries no body, so no Transfer-Encoding header is sent.
    EXPECT_FALSE(request.HasHeader("Transfer-Encoding"));
    EXPECT_EQ(request.body, "");
}

TEST(HttpClientTest, ALoneEmptyLineStillGoesOut) {
    RecordingHttpServer server;
    CHttpClient client;
    ASSERT_NE(Get(client, server.Url(), {"X-Empty: \r\n"}), nullptr) << client.LastError();
    const std::string head = server.Requests().at(0).head;
    EXPECT_NE(head.find("\r\nX-Empty: \r\n"), std::string::npos) << head;
    // The first and last Accept lines being at the same offset proves that there is exactly one
    // Accept line.
    EXPECT_EQ(head.find("Accept: */*"), head.rfind("Accept: */*")) << "one Accept line only";
}

TEST(HttpClientTest, ALineWithALineBreakInsideIsRefusedBeforeAnythingIsSent) {
    RecordingHttpServer server;
    CHttpClient client;
    // The line holds a CR LF before its end, and it is refused when it is added or opened. The
    // server sees no connection at all.
    EXPECT_EQ(Get(client, server.Url(), {"X-GalleryAlias: a\r\nX-Command: END\r\n"}), nullptr);
    EXPECT_NE(client.LastError().find("line break"), std::string::npos) << client.LastError();
    EXPECT_EQ(server.Connections(), 0);
}

TEST(HttpClientTest, StatusTextsComeInOrder) {
    RecordingHttpServer server;
    CHttpClient client;
    NotifyRecorder notify;
    client.m_hNotifyWnd = &notify;
    ASSERT_NE(Get(client, server.Url()), nullptr);
    // These texts are sent to m_hNotifyWnd in this order. No progress or done notices are sent.
    EXPECT_EQ(notify.statuses, (std::vector<std::string>{"Connecting", "Receiving", "Received"}));
    EXPECT_TRUE(notify.progress.empty());
    EXPECT_EQ(notify.done, 0);
}

TEST(HttpClientTest, Follows301WithTheSameVerbAndLines) {
    RecordingHttpServer target([](const RecordedRequest&) { return CannedReply::Ok("arrived"); });
    RecordingHttpServer first([&](const RecordedRequest&) {
        return CannedReply::Status(301, "moved", "Location: " + target.Url("/new?q=2") + "\r\n");
    });
    CHttpClient client;
    const char* body = Get(client, first.Url(), {"X-Command: INIT\r\n"});
    ASSERT_NE(body, nullptr) << client.LastError();
    EXPECT_STREQ(body, "arrived");
    EXPECT_EQ(client.m_strRequestUrl, target.Url("/new?q=2"));
    const RecordedRequest followed = target.Requests().at(0);
    EXPECT_EQ(followed.method, "GET");
    EXPECT_EQ(followed.target, "/new?q=2");
    EXPECT_EQ(followed.Header("X-Command"), "INIT");
}

// The Location lookup is the plain substring search shown in HeaderBlockTest. So the
// Content-Location line, which comes first, decides where the redirect goes.
TEST(HttpClientTest, AContentLocationBeforeTheLocationSteersTheRedirect) {
    RecordingHttpServer content([](const RecordedRequest&) { return CannedReply::Ok("content"); });
    RecordingHttpServer location(
        [](const RecordedRequest&) { return CannedReply::Ok("location"); });
    RecordingHttpServer first([&](const RecordedRequest&) {
        return CannedReply::Status(
            301, "",
            "Content-Location: " + content.Url() + "\r\nLocation: " + location.Url() + "\r\n");
    });
    CHttpClient client;
    const char* body = Get(client, first.Url());
    ASSERT_NE(body, nullptr) << client.LastError();
    EXPECT_STREQ(body, "content");
    EXPECT_TRUE(location.Requests().empty());
}

TEST(HttpClientTest, TheExtraLinesNeverFollowARedirectToAnotherHost) {
    RecordingHttpServer target;
    RecordingHttpServer first([&](const RecordedRequest&) {
        // The same server under another host name.
        return CannedReply::Status(
            301, "", "Location: http://localhost:" + std::to_string(target.Port()) + "/x\r\n");
    });
    CHttpClient client;
    ASSERT_NE(Get(client, first.Url(), {"X-AuthPassword: P414243\r\n", "X-Command: INIT\r\n"}),
              nullptr)
        << client.LastError();
    EXPECT_EQ(first.Requests().at(0).Header("X-AuthPassword"), "P414243");
    const RecordedRequest followed = target.Requests().at(0);
    EXPECT_FALSE(followed.HasHeader("X-AuthPassword"));
    EXPECT_FALSE(followed.HasHeader("X-Command"));
}

TEST(HttpClientTest, ARedirectLoopEnds) {
    std::string self;
    RecordingHttpServer server([&](const RecordedRequest&) {
        return CannedReply::Status(301, "", "Location: " + self + "\r\n");
    });
    // self is set after construction because Url needs the port the server got. The handler reads
    // it by reference at request time.
    self = server.Url();
    CHttpClient client;
    EXPECT_EQ(Get(client, server.Url()), nullptr);
    // The first request plus kMaxRedirects follow-ups are made, and then the client gives up.
    EXPECT_EQ(server.Requests().size(), static_cast<size_t>(CHttpClient::kMaxRedirects + 1));
    EXPECT_NE(client.LastError().find("redirects"), std::string::npos) << client.LastError();
}

TEST(HttpClientTest, AFailedSendIsRetriedOnlyWhileTheStopFlagIsClear) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop set" : "stop clear");
        // CannedReply::Nothing gives a failed send. With the stop flag clear the send is tried
        // kSendAttempts times, and with it set the send is tried once.
        RecordingHttpServer server([](const RecordedRequest&) { return CannedReply::Nothing(); });
        std::atomic<bool> stopFlag{stop};
        CHttpClient client;
        client.m_pbStop = &stopFlag;
        EXPECT_EQ(Get(client, server.Url()), nullptr);
        EXPECT_EQ(server.Connections(), stop ? 1 : CHttpClient::kSendAttempts);
    }
}

TEST(HttpClientTest, ABodyThatBreaksOffOrGrowsTooLongGivesNoBody) {
    struct Case {
        const char* trace;
        std::string raw;
    };
    const Case cases[] = {
        {"shorter than declared", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nOK12"},
        {"longer than the cap",
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(CHttpClient::kMaxBodyLength + 1) +
             "\r\n\r\n" + std::string(CHttpClient::kMaxBodyLength + 1, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        RecordingHttpServer server([&](const RecordedRequest&) { return CannedReply{c.raw}; });
        CHttpClient client;
        EXPECT_EQ(Get(client, server.Url()), nullptr);
        EXPECT_EQ(server.Connections(), 1) << "a reply that began is not asked for again";
    }
}

TEST(HttpClientTest, OpenChecksTheUrl) {
    // Open refuses an empty string, text that is not a URL, a path with no scheme or host, an ftp
    // URL and an http URL with no host.
    const char* refused[] = {"", "not a url", "/cgi-bin/u.cgi", "ftp://example.com/x", "http://"};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        CHttpClient client;
        client.m_strRequestUrl = url;
        EXPECT_FALSE(client.Open());
        EXPECT_FALSE(client.LastError().empty());
    }
    CHttpClient client;
    client.m_strRequestUrl = "http://127.0.0.1/";
    // A well-formed http URL is accepted by Open.
    EXPECT_TRUE(client.Open());
}

TEST(HttpClientTest, ARequestWithoutUrlOrSessionFails) {
    CHttpClient client;
    EXPECT_EQ(client.Request(""), nullptr);
    // Request fails unless Open has been called first, even with a valid URL.
    EXPECT_EQ(client.Request("http://127.0.0.1:1/"), nullptr) << "Open was not called";
}

TEST(HttpClientTest, ARefusedConnectionGivesNoBody) {
    int port;
    {
        RecordingHttpServer closed;
        port = closed.Port();
    }
    CHttpClient client;
    EXPECT_EQ(Get(client, "http://127.0.0.1:" + std::to_string(port) + "/"), nullptr);
    // The error message names the host that refused the connection.
    EXPECT_NE(client.LastError().find("127.0.0.1"), std::string::npos) << client.LastError();
}

TEST(HttpClientTest, GetUrlPartSplitsTheRequestUrl) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        const char* object;
        const char* port;
    };
    const Case cases[] = {
        {"http://example.com/cgi-bin/u.cgi", "http", "example.com", "/cgi-bin/u.cgi", "80"},
        {"https://example.com", "https", "example.com", "/", "443"},
        {"http://example.com:8080/a/b?c=d&e", "http", "example.com", "/a/b?c=d&e", "8080"},
        {"http://example.com:443/x", "http", "example.com", "/x", "443"},
        {"ftp://example.com/x", "nonsupported", "example.com", "/x", "21"},
        {"HTTP://Example.com/X#part", "http", "Example.com", "/X", "80"},
        {"no url", "", "", "", ""},
    };
    // GetUrlPart maps 0 to the scheme, 1 to the host, 2 to the path with its query, and 3 to the
    // port. Any other index gives "".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CHttpClient client;
        client.m_strRequestUrl = c.url;
        EXPECT_EQ(client.GetUrlPart(0), c.scheme);
        EXPECT_EQ(client.GetUrlPart(1), c.host);
        EXPECT_EQ(client.GetUrlPart(2), c.object);
        EXPECT_EQ(client.GetUrlPart(3), c.port);
        EXPECT_EQ(client.GetUrlPart(4), "");
    }
}

TEST(HttpClientTest, RawHeadersAreThoseOfTheLastReply) {
    RecordingHttpServer server(
        [](const RecordedRequest&) { return CannedReply::Status(200, "b", "X-Reply: yes\r\n"); });
    CHttpClient client;
    ASSERT_NE(Get(client, server.Url()), nullptr);
    // kRawHeadersCrLf gives the whole head of the last reply, starting with the status line.
    const std::string raw = client.QueryHeader(HttpQuery::kRawHeadersCrLf);
    EXPECT_EQ(raw.rfind("HTTP/1.1 200", 0), 0u) << raw;
    EXPECT_NE(raw.find("\r\nX-Reply: yes\r\n"), std::string::npos) << raw;
    EXPECT_EQ(client.QueryHeader(HttpQuery::kStatusCode), "200");
    EXPECT_EQ(client.QueryHeader(HttpQuery::kContentType), "text/plain");
}

// Unlike CHeaderBlock::GetValue, this lookup matches the lower-case "content-type" and is not
// misled by X-Content-Type-Options. It returns the value with its parameters unchanged.
TEST(HttpClientTest, TheContentTypeIsThatHeadersValueWhateverComesBeforeIt) {
    RecordingHttpServer server([](const RecordedRequest&) {
        return CannedReply{
            "HTTP/1.1 403 Forbidden\r\nX-Content-Type-Options: nosniff\r\n"
            "content-type: text/plain;Charset=\"koi8-r\"\r\nContent-Length: 1\r\n"
            "Connection: close\r\n\r\nb"};
    });
    CHttpClient client;
    ASSERT_NE(Get(client, server.Url()), nullptr);
    EXPECT_EQ(client.QueryHeader(HttpQuery::kContentType), "text/plain;Charset=\"koi8-r\"");
}
