// A small HTTP server on 127.0.0.1 for tests: records every raw request and answers from a script.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

/// One request as it arrived on the wire.
struct RecordedRequest {
    std::string head;  ///< request line and header lines, up to and including the empty line
    std::string body;  ///< the body bytes read (all of Content-Length unless the reply cut it)
    std::string method;
    std::string target;

    /// The header lines between the request line and the empty line, each with its CR LF.
    std::vector<std::string> HeaderLines() const {
        std::vector<std::string> lines;
        size_t start = head.find("\r\n") + 2;
        while (start < head.size()) {
            const size_t end = head.find("\r\n", start);
            if (end == std::string::npos || end == start) break;
            lines.push_back(head.substr(start, end + 2 - start));
            start = end + 2;
        }
        return lines;
    }
    /// The value of the first header named `name` (exact case), or "" when absent.
    std::string Header(const std::string& name) const {
        for (const std::string& line : HeaderLines()) {
            if (line.compare(0, name.size() + 1, name + ":") == 0) {
                size_t start = name.size() + 1;
                if (start < line.size() && line[start] == ' ') ++start;
                return line.substr(start, line.size() - 2 - start);
            }
        }
        return {};
    }
    bool HasHeader(const std::string& name) const {
        for (const std::string& line : HeaderLines()) {
            if (line.compare(0, name.size() + 1, name + ":") == 0) return true;
        }
        return false;
    }
};

/// What the server does with one request.
struct CannedReply {
    std::string raw;                   ///< bytes written back before the connection is closed
    size_t readBodyAtMost = SIZE_MAX;  ///< close after this many body bytes (a cut-off upload)

    /// A complete reply with the status line, Content-Type, Content-Length and Connection: close.
    static CannedReply Status(int code, const std::string& body,
                              const std::string& extraHeaders = "",
                              const std::string& contentType = "text/plain") {
        return {"HTTP/1.1 " + std::to_string(code) + " Status\r\nContent-Type: " + contentType +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
                extraHeaders + "\r\n" + body};
    }
    static CannedReply Ok(const std::string& body) { return Status(200, body); }
    /// Closes the connection without a byte of reply.
    static CannedReply Nothing() { return {}; }
};

/// Listens on a free port of 127.0.0.1 and serves one request per connection on its own thread.
/// Every wait is bounded, so a test that goes wrong fails instead of hanging.
class RecordingHttpServer {
public:
    using Handler = std::function<CannedReply(const RecordedRequest&)>;

    explicit RecordingHttpServer(Handler handler =
                                     [](const RecordedRequest&) { return CannedReply::Ok(""); })
        : m_handler(std::move(handler)) {
        m_listener = ListenOnLoopback(m_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~RecordingHttpServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    RecordingHttpServer(const RecordingHttpServer&) = delete;
    RecordingHttpServer& operator=(const RecordingHttpServer&) = delete;

    int Port() const { return m_port; }
    /// "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path = "/cgi-bin/u.cgi") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    /// The requests received so far.
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    /// Waits (bounded) until `count` requests were recorded; needed when the client gave up
    /// before the server finished reading.
    bool WaitForRequests(size_t count, int milliseconds = kWaitMilliseconds) const {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (Requests().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Requests().size() >= count;
    }
    /// Connections accepted so far (also those that sent no complete request).
    int Connections() const { return m_connections; }

private:
    static constexpr int kWaitMilliseconds = 10000;

    void Serve() {
        while (!m_stop) {
            pollfd listening{m_listener, POLLIN, 0};
            if (::poll(&listening, 1, 50) <= 0) continue;
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            ++m_connections;
            Handle(connection);
            ::close(connection);
        }
    }

    /// Reads into `into` until it holds `size` bytes, the peer closes, or the wait runs out.
    static bool ReadMore(int connection, std::string& into) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, kWaitMilliseconds) <= 0) return false;
        char buffer[65536];
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        into.append(buffer, static_cast<size_t>(got));
        return true;
    }

    void Handle(int connection) {
        std::string data;
        size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadMore(connection, data)) {
                if (!data.empty()) Record(RecordedRequest{data, "", "", ""});
                return;
            }
        }
        RecordedRequest request;
        request.head = data.substr(0, headEnd + 4);
        request.body = data.substr(headEnd + 4);
        request.method = request.head.substr(0, request.head.find(' '));
        const size_t targetStart = request.method.size() + 1;
        request.target =
            request.head.substr(targetStart, request.head.find(' ', targetStart) - targetStart);
        const std::string lengthText = request.Header("Content-Length");
        const size_t declared = lengthText.empty() ? 0 : std::stoull(lengthText);
        // The reply may depend on the head only; ask for it first to learn where to cut.
        CannedReply reply = m_handler(request);
        const size_t wanted = std::min(declared, reply.readBodyAtMost);
        while (request.body.size() < wanted && ReadMore(connection, request.body)) {
        }
        if (request.body.size() > wanted) request.body.resize(wanted);
        Record(request);
        if (reply.readBodyAtMost < declared) return;
        size_t written = 0;
        while (written < reply.raw.size()) {
            const ssize_t put = ::send(connection, reply.raw.data() + written,
                                       reply.raw.size() - written, MSG_NOSIGNAL);
            if (put <= 0) break;
            written += static_cast<size_t>(put);
        }
        ::shutdown(connection, SHUT_WR);
    }

    void Record(RecordedRequest request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(std::move(request));
    }

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_requests;
    std::thread m_thread;
};
