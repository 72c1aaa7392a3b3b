// The pause after failed logins: kept per e-mail and address, so a stranger never locks the owner
// out, and kept in a table that stays small however many e-mails fail.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "LocalSite.h"
#include "LoginThrottle.h"
#include "SessionStore.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Wall-clock milliseconds since the epoch, the scale nextTryMs is compared on.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class LoginThrottleTest : public ::testing::Test {
protected:
    // The sessions folder, which also holds the throttle table, is found from the ACCESS path.
    std::string Sessions() const { return CSessionStore::FolderFor(m_config.Value("ACCESS")); }
    /// Every file in the sessions folder.
    std::vector<std::string> SessionFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Sessions()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    CLocalSite m_site;
    // Declared after m_site so it is built after the site's files exist; swapping the two would
    // load a missing u.cfg and throw.
    const CSiteConfig m_config = m_site.Config();
    const std::string m_owner = ALBAVISTA_EXAMPLE_EMAIL;
};

TEST(ThrottledAddress, AClientIsKnownByItsAddressOrItsIpv6Network) {
    const struct {
        const char* remote;
        const char* known;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"::1", "::/64"},
        {"", ""},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        EXPECT_EQ(ThrottledAddress(c.remote), c.known);
    }
}

TEST_F(LoginThrottleTest, AStrangersFailuresLeaveTheOwnerAtAnotherAddressAlone) {
    ASSERT_TRUE(CSessionStore::EnsurePrivateFolder(Sessions()).ok());
    const CLoginThrottle throttle(Sessions());
    const std::string stranger = "198.51.100.66";
    const std::string owner = "203.0.113.5";
    // Twelve wrong tries from the stranger's address count against the pair (owner's e-mail,
    // stranger's address) only.
    for (int i = 0; i < 12; ++i) throttle.Failed(m_owner, stranger);
    ASSERT_TRUE(throttle.Row(m_owner, stranger));
    EXPECT_EQ(throttle.Row(m_owner, stranger)->count, 12u);
    EXPECT_GT(throttle.Row(m_owner, stranger)->nextTryMs, NowMs());
    EXPECT_FALSE(throttle.Row(m_owner, owner)) << "nothing counted against the owner's address";
    EXPECT_FALSE(throttle.AddressRow(owner));

    // No row for the owner's address means no wait, so the right password succeeds at once.
    EXPECT_TRUE(CheckLogin(m_config, m_owner, ALBAVISTA_EXAMPLE_PASSWORD, owner));
    EXPECT_FALSE(CheckLogin(m_config, m_owner, "wrong", owner));
    // The owner's own wrong try starts a separate row at 1 while the stranger's row stays at 12.
    EXPECT_EQ(throttle.Row(m_owner, owner)->count, 1u);
    EXPECT_EQ(throttle.Row(m_owner, stranger)->count, 12u)
        << "the owner's logins neither reset nor add to the stranger's failures";
}

TEST_F(LoginThrottleTest, ManyEmailsFromOneAddressSlowThatAddressDownAsAWhole) {
    ASSERT_TRUE(CSessionStore::EnsurePrivateFolder(Sessions()).ok());
    const CLoginThrottle throttle(Sessions());
    const std::string address = "198.51.100.66";
    // Each try uses a new e-mail, so each per-e-mail row holds 1, but the address row gathers them
    // all; five tries past the free allowance must give at least LoginDelaySeconds(5) of wait.
    const unsigned failures = kFreeFailuresPerAddress + 5;
    const int64_t before = NowMs();
    for (unsigned i = 0; i < failures; ++i)
        throttle.Failed("guess" + std::to_string(i) + "@example.com", address);
    const std::optional<LoginFailureRow> row = throttle.AddressRow(address);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->count, failures);
    EXPECT_GE(row->nextTryMs, before + static_cast<int64_t>(LoginDelaySeconds(5) * 1000))
        << "every e-mail from that address waits, a new one too";
    EXPECT_EQ(throttle.Row("guess0@example.com", address)->count, 1u);
    // A neighbouring IPv4 address is a different client and has no row.
    EXPECT_FALSE(throttle.AddressRow("198.51.100.67"));
}

TEST_F(LoginThrottleTest, TheTableStaysBoundedExpiredRowsGoAndTheOldestGoFirst) {
    ASSERT_TRUE(CSessionStore::EnsurePrivateFolder(Sessions()).ok());
    const CLoginThrottle throttle(Sessions());
    // Rows whose last failure lies beyond the memory go at the next failure; so do the files
    // that earlier versions kept one per e-mail.
    const int64_t longAgo = NowMs() - (kLoginFailureMemorySeconds + 60) * 1000;
    std::string stale;
    for (int i = 0; i < 300; ++i) {
        stale += "Estale" + std::to_string(i) + " 3 " + std::to_string(longAgo) + " " +
                 std::to_string(longAgo) + "\n";
        char legacy[32];
        // Legacy per-e-mail files named fail- with sixteen hex digits, each holding "3 0".
        std::snprintf(legacy, sizeof legacy, "fail-%016x", i);
        WriteWholeFile(Sessions() + legacy, "3 0");
    }
    WriteWholeFile(throttle.TablePath(), stale);
    ASSERT_EQ(throttle.RowCount(), 300u);
    // One failed login sweeps the 300 stale rows and all legacy files, leaving the new e-mail row
    // and the address row.
    EXPECT_FALSE(CheckLogin(m_config, "first@example.com", "wrong", "10.0.0.1"));
    EXPECT_EQ(throttle.RowCount(), 2u) << "the e-mail from the address, and the address";
    EXPECT_EQ(SessionFiles().size(), 2u) << "the table and its lock file";

    // Unknown e-mails, each from an address of its own so that none waits: two rows each.
    const int logins = static_cast<int>(kMaxLoginFailureRows / 2) + 20;
    for (int i = 1; i <= logins; ++i) {
        const std::string address =
            "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250);
        EXPECT_FALSE(
            CheckLogin(m_config, "user" + std::to_string(i) + "@example.com", "wrong", address));
    }
    EXPECT_EQ(throttle.RowCount(), kMaxLoginFailureRows);
    EXPECT_EQ(SessionFiles().size(), 2u);
    EXPECT_FALSE(throttle.Row("first@example.com", "10.0.0.1")) << "the oldest went first";
    EXPECT_FALSE(throttle.Row("user1@example.com", "10.0.0.1"));
    // The newest login's address, built as in the loop, keeps both its rows.
    const std::string last =
        "10.0." + std::to_string(logins / 250) + "." + std::to_string(logins % 250);
    EXPECT_TRUE(throttle.Row("user" + std::to_string(logins) + "@example.com", last));
    EXPECT_TRUE(throttle.AddressRow(last));
}

// u.cgi behind lighttpd: a stranger sends a wrong password for the owner's e-mail every second
// for 40 seconds from 127.0.0.1, by login form and by upload; meanwhile the owner logs in and
// starts uploads from 127.0.0.2.
TEST(LoginThrottleServerTest, TheOwnerLogsInAndUploadsFromAnotherAddressDuringAnAttack) {
    // A copied site served by lighttpd runs u.cgi as a real CGI process per request.
    const CSiteCopy site;
    const CLighttpd server(site);
    const std::string email = ALBAVISTA_EXAMPLE_EMAIL;
    // Only the '@' is percent-encoded for the form body.
    const std::string encoded =
        email.substr(0, email.find('@')) + "%40" + email.substr(email.find('@') + 1);
    // Posts the login form from a chosen source address; the stranger gives 300 ms and stops
    // waiting while the server goes on, the owner passes no limit.
    const auto login = [&](const std::string& password, const std::string& from,
                           std::optional<long> timeoutMs) {
        HttpRequest request;
        request.method = "POST";
        request.url = server.CgiUrl();
        request.headers = {"Content-Type: application/x-www-form-urlencoded"};
        request.body = "email=" + encoded + "&password=" + password + "&op=login";
        request.sourceAddress = from;
        request.timeoutMs = timeoutMs;
        return Send(request);
    };
    // Starts an upload with INIT, authenticating by headers, for a 1000-byte file.
    const auto init = [&](const std::string& password, const std::string& from,
                          std::optional<long> timeoutMs) {
        HttpRequest request;
        request.url = server.CgiUrl();
        request.headers = AuthHeaders(email, password);
        request.headers.push_back("X-GalleryName: G" + NameTokenOf("Owner"));
        request.headers.push_back("X-FileSize: 1000");
        request.headers.push_back("X-Command: INIT");
        request.sourceAddress = from;
        request.timeoutMs = timeoutMs;
        return Send(request);
    };

    constexpr int kAttackSeconds = 40;
    const auto start = std::chrono::steady_clock::now();
    std::thread stranger([&] {
        for (int second = 0; second < kAttackSeconds; ++second) {
            std::this_thread::sleep_until(start + std::chrono::seconds(second));
            // The stranger does not wait for the answers; the server goes on with each try.
            if (second % 2 == 0) {
                login("wrong", "127.0.0.1", 300);
            } else {
                init("wrong", "127.0.0.1", 300);
            }
        }
    });
    for (const int second : {12, 26, 38}) {
        SCOPED_TRACE(second);
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
        const HttpReply loggedIn = login(ALBAVISTA_EXAMPLE_PASSWORD, "127.0.0.2", std::nullopt);
        EXPECT_EQ(loggedIn.status, 302);
        EXPECT_EQ(loggedIn.Header("Location"), "/close.html");
        EXPECT_EQ(loggedIn.SetCookies().size(), 3u);
        EXPECT_EQ(init(ALBAVISTA_EXAMPLE_PASSWORD, "127.0.0.2", std::nullopt).body, "OK0");
    }
    stranger.join();

    // The table is read straight from the copied site's sessions folder after the attack.
    const CLoginThrottle throttle(site.Path("conf/sessions/"));
    const std::optional<LoginFailureRow> strangers = throttle.Row(email, "127.0.0.1");
    ASSERT_TRUE(strangers) << "the stranger's tries were counted";
    EXPECT_GE(strangers->count, 5u);
    // Nothing was counted against the owner's address.
    EXPECT_FALSE(throttle.Row(email, "127.0.0.2"));
    // The stranger's tries still wait in the server; they end within the longest wait.
    const std::string program = site.Path("cgi-bin/u.cgi");
    // Stranger requests may still be waiting in the server; polling every 200 ms until no u.cgi
    // runs, allowing the longest wait plus 30 s.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::seconds(static_cast<int>(kMaxLoginWaitSeconds) + 30);
    while (CountProcessesOf(program) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(CountProcessesOf(program), 0);
}

}  // namespace
