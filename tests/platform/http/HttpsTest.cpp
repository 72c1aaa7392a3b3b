// https: the server's certificate is verified, so a self-signed one is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "HttpClient.h"
#include "RecordingHttpServer.h"
#include "TestFiles.h"

extern char** environ;

namespace {

// Spawns a program found through PATH, with stdout and stderr sent to /dev/null. Returns -1 when
// the spawn fails. The args point into argv's strings, so argv must outlive the call.
pid_t Start(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Returns the exit code, or -1 when the process ended by a signal.
int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when a TCP connect to the loopback port succeeds. Each successful probe uses up one of
// s_server's accepts.
bool Listening(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

}  // namespace

TEST(HttpsTest, ASelfSignedCertificateIsRefused) {
    TempFolder folder;
    const pid_t maker =
        Start({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
               "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
               folder / "key.pem", "-out", folder / "cert.pem"});
    ASSERT_GT(maker, 0) << "openssl is missing";
    ASSERT_EQ(Wait(maker), 0);
    int port;
    {
        // Borrows a free port: the placeholder server releases it when it leaves scope, and the
        // port is then handed to s_server.
        RecordingHttpServer placeholder;
        port = placeholder.Port();
    }
    const pid_t server =
        Start({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
               folder / "cert.pem", "-key", folder / "key.pem", "-www", "-naccept", "11"});
    ASSERT_GT(server, 0);
    bool up = false;
    // Polls for up to 200 × 20 ms, which is 4 seconds.
    for (int i = 0; i < 200 && !(up = Listening(port)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The probe above used one of the accepts.
    CHttpClient client;
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    client.m_strRequestUrl = url;
    // A flag set before the request still lets its first send run to its end, so the first attempt
    // still reaches the TLS handshake.
    const std::atomic<bool> stop{true};
    client.m_pbStop = &stop;
    // The request is made only if the server came up and Open succeeded; otherwise body stays null
    // and the check on up reports it.
    const char* body = up && client.Open() ? client.Request(url) : nullptr;
    ::kill(server, SIGTERM);
    Wait(server);
    ASSERT_TRUE(up) << "openssl s_server did not start";
    EXPECT_EQ(body, nullptr);
    EXPECT_NE(client.LastError().find("certificate"), std::string::npos) << client.LastError();
}
