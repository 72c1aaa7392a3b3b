// A slow HTTP server on 127.0.0.1 for tests: after a request's head it sends its reply one byte
// at a time with a pause between bytes, on a thread per connection.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

/// Serves every connection alike: reads the request head, then writes `reply` byte by byte with
/// `pause` between bytes (an empty reply: writes nothing and holds the connection) until the reply
/// is out, the client hangs up or the server is destroyed. The destructor ends every connection
/// at once and joins its thread, so nothing outlives a test.
class TricklingHttpServer {
public:
    TricklingHttpServer(std::string reply, std::chrono::milliseconds pause)
        : m_reply(std::move(reply)), m_pause(pause) {
        m_listener = ListenOnLoopback(m_port);
        m_acceptor = std::thread([this] { Accept(); });
    }
    ~TricklingHttpServer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_acceptor.join();
        for (std::thread& connection : m_connections) connection.join();
        ::close(m_listener);
    }
    TricklingHttpServer(const TricklingHttpServer&) = delete;
    TricklingHttpServer& operator=(const TricklingHttpServer&) = delete;

    /// A complete 200 reply with `body`, Content-Length and Connection: close.
    static std::string Ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    int Port() const { return m_port; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    /// Connections accepted so far.
    int Accepted() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_accepted;
    }
    /// Connections that are still open on the server's side.
    int Open() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open;
    }
    /// Waits, at most `bound`, until `done` holds; answers whether it does.
    template <typename Condition>
    bool WaitUntil(Condition done, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, bound, [&] { return done(m_accepted, m_open); });
    }

private:
    void Accept() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stop) return;
            }
            pollfd listening{m_listener, POLLIN, 0};
            if (::poll(&listening, 1, 20) <= 0) continue;
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_accepted;
                ++m_open;
            }
            m_changed.notify_all();
            m_connections.emplace_back([this, connection] {
                Serve(connection);
                ::close(connection);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    --m_open;
                }
                m_changed.notify_all();
            });
        }
    }

    /// False once the server stops or the client has hung up.
    bool Pause(int connection) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_changed.wait_for(lock, m_pause, [this] { return m_stop; })) return false;
        lock.unlock();
        pollfd peer{connection, POLLIN, 0};
        char byte;
        return !(::poll(&peer, 1, 0) > 0 && ::recv(connection, &byte, 1, MSG_PEEK) <= 0);
    }

    void Serve(int connection) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!Pause(connection)) return;
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 0) <= 0) continue;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            head.append(buffer, static_cast<size_t>(got));
        }
        for (size_t sent = 0; Pause(connection);) {
            if (sent == m_reply.size()) continue;  // an empty reply holds the connection
            if (::send(connection, m_reply.data() + sent, 1, MSG_NOSIGNAL) != 1) return;
            if (++sent == m_reply.size()) return;
        }
    }

    const std::string m_reply;
    const std::chrono::milliseconds m_pause;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;  // touched by the acceptor and the destructor only
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    int m_accepted = 0;
    int m_open = 0;
};
