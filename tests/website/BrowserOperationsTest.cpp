// The browser operations in-process: login method, cookies, the sessions folder, the pause after
// failed logins, and a removal that cannot delete everything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "BrowserOperations.h"
#include "GalleryStore.h"
#include "LocalSite.h"
#include "LoginThrottle.h"
#include "SessionStore.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

class BrowserOperationsTest : public ::testing::Test {
protected:
    /// The whole CGI reply to a request with these variables and this posted body.
    std::string Run(std::map<std::string, std::string> variables, const std::string& body = "") {
        const std::string bodyPath = m_site.Root() + "/body";
        WriteWholeFile(bodyPath, body);
        // The form headers are set only for a non-empty body; emplace keeps any value the caller
        // already put in variables.
        if (!body.empty()) {
            variables.emplace("CONTENT_TYPE", "application/x-www-form-urlencoded");
            variables.emplace("CONTENT_LENGTH", std::to_string(body.size()));
        }
        // The body file is opened and handed to Handle as the request's input, and closed once the
        // reply is built.
        const int fd = ::open(bodyPath.c_str(), O_RDONLY);
        const CSiteConfig config = m_site.Config();
        CCgiRequest request(variables);
        const std::string reply =
            CBrowserOperations(config, m_site.ConfigPath()).Handle(request, fd);
        ::close(fd);
        return reply;
    }
    std::string Login(const std::string& email, const std::string& password,
                      std::map<std::string, std::string> extra = {}) {
        // emplace leaves a request method the caller passed in extra untouched.
        extra.emplace("REQUEST_METHOD", "POST");
        // Fields are joined as given with no encoding, so the e-mail and password must already be
        // in form-encoded shape.
        return Run(extra, "op=login&email=" + email + "&password=" + password);
    }
    std::string Sessions() const { return m_site.Root() + "/conf/sessions/"; }

    CLocalSite m_site;
    // %40 is the form encoding of the at sign.
    const std::string m_email = "admin%40example.com";
};

std::vector<std::string> CookieLines(const std::string& reply) {
    std::vector<std::string> lines;
    // Each match of "Set-Cookie: " (12 characters) yields the rest of its line, and ++at steps
    // past the match. When no newline follows, find gives npos and the wrapped length makes substr
    // take the rest of the reply.
    for (size_t at = 0; (at = reply.find("Set-Cookie: ", at)) != std::string::npos; ++at) {
        lines.push_back(reply.substr(at + 12, reply.find('\n', at) - at - 12));
    }
    return lines;
}

TEST_F(BrowserOperationsTest, LoginComesOnlyFromAPostedForm) {
    // Only the first case logs in: a GET is refused outright, credentials in the query of a POST
    // are not read as login fields, and a password followed by an encoded NUL does not match.
    const struct {
        const char* why;
        std::map<std::string, std::string> variables;
        std::string body;
        const char* status;
    } cases[] = {
        {"posted form",
         {{"REQUEST_METHOD", "POST"}},
         "op=login&email=" + m_email + "&password=" ALBAVISTA_EXAMPLE_PASSWORD,
         "302 Found\nLocation: /close.html"},
        {"GET with the password in the query",
         {{"REQUEST_METHOD", "GET"},
          {"QUERY_STRING", "op=login&email=" + m_email + "&password=" ALBAVISTA_EXAMPLE_PASSWORD}},
         "",
         "405 Method Not Allowed"},
        {"POST with the password in the query",
         {{"REQUEST_METHOD", "POST"},
          {"QUERY_STRING", "email=" + m_email + "&password=" ALBAVISTA_EXAMPLE_PASSWORD}},
         "op=login",
         "302 Found\nLocation: /login_in.html"},
        {"NUL after the password",
         {{"REQUEST_METHOD", "POST"}},
         "op=login&email=" + m_email + "&password=" ALBAVISTA_EXAMPLE_PASSWORD "%00junk",
         "302 Found\nLocation: /login_in.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Every case starts with no sessions folder, so each one runs from the same state.
        fs::remove_all(Sessions());
        const std::string reply = Run(c.variables, c.body);
        EXPECT_NE(reply.find(std::string("Status: ") + c.status), std::string::npos) << reply;
        // Cookies come exactly when the reply redirects to close.html, the page of a successful
        // login.
        EXPECT_EQ(CookieLines(reply).empty(),
                  std::string(c.status).find("close.html") == std::string::npos);
    }
}

TEST_F(BrowserOperationsTest, EveryCookieIsSecureOverHttps) {
    // HTTPS is matched without regard to case; an absent, empty or "off" value leaves Secure off.
    const struct {
        const char* https;
        bool secure;
    } cases[] = {{nullptr, false}, {"on", true}, {"ON", true}, {"off", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.https ? c.https : "no HTTPS variable");
        std::map<std::string, std::string> variables;
        if (c.https) variables["HTTPS"] = c.https;
        const std::vector<std::string> cookies =
            CookieLines(Login(m_email, ALBAVISTA_EXAMPLE_PASSWORD, variables));
        // A successful login sets three cookies here, and each must carry the same Secure choice
        // and path=/.
        ASSERT_EQ(cookies.size(), 3u);
        for (const std::string& cookie : cookies) {
            SCOPED_TRACE(cookie);
            EXPECT_EQ(cookie.find("; Secure") != std::string::npos, c.secure);
            EXPECT_NE(cookie.find("; path=/"), std::string::npos);
        }
    }
}

TEST_F(BrowserOperationsTest, SessionsAreKeptOnlyInAPrivateFolder) {
    // Any group or other bit, even search-only 0710 or read-and-search 0705, makes the folder
    // unfit; only 0700 keeps sessions.
    const struct {
        mode_t mode;
        bool kept;
    } cases[] = {{0700, true},  {0750, false}, {0705, false},
                 {0710, false}, {0770, false}, {0777, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::create_directories(Sessions());
        ::chmod(Sessions().c_str(), c.mode);
        const std::string reply = Login(m_email, ALBAVISTA_EXAMPLE_PASSWORD);
        EXPECT_EQ(reply.find("Location: /close.html") != std::string::npos, c.kept) << reply;
        if (!c.kept) {
            // The reply for a refused folder contains chmod 700 for the site owner.
            EXPECT_NE(reply.find("chmod 700"), std::string::npos) << reply;
        }
        // A session made while the folder was private is not trusted once others may write there.
        const Result<std::string> token = [&] {
            ::chmod(Sessions().c_str(), 0700);
            return CSessionStore(Sessions())
                .Create(ALBAVISTA_EXAMPLE_EMAIL,
                        m_site.Config().PasswordField(ALBAVISTA_EXAMPLE_EMAIL));
        }();
        ASSERT_TRUE(token.ok());
        ::chmod(Sessions().c_str(), c.mode);
        EXPECT_EQ(CSessionStore(Sessions())
                      .Check(token.value(), ALBAVISTA_EXAMPLE_EMAIL,
                             m_site.Config().PasswordField(ALBAVISTA_EXAMPLE_EMAIL)),
                  c.kept);
        // Removed so the next case, and the last login below, find no folder.
        fs::remove_all(Sessions());
    }
    // A missing folder is made private.
    ASSERT_NE(Login(m_email, ALBAVISTA_EXAMPLE_PASSWORD).find("close.html"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(Sessions().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(BrowserOperationsTest, APlainTextPasswordNeverReachesTheSessionFile) {
    // The access list holds the password as plain text between tabs, with the ADMIN field after
    // it.
    m_site.WriteAccessList(ALBAVISTA_EXAMPLE_EMAIL "\tplainSecret\tADMIN\n");
    ASSERT_NE(Login(m_email, "plainSecret").find("close.html"), std::string::npos);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Sessions())) {
        ++files;
        EXPECT_EQ(ReadWholeFile(entry.path().string()).find("plainSecret"), std::string::npos);
    }
    // The one login makes exactly one session file, and none of it holds the password's text.
    EXPECT_EQ(files, 1);
}

TEST(LoginDelayTest, GrowsWithEveryFailureUpToItsLimit) {
    // The delay starts at half a second and doubles per failure, 0.5 × 2^(n−1), until capped: 6
    // failures give 16, 7 would give 32 but give 30, as do 100.
    const struct {
        unsigned failures;
        double seconds;
    } cases[] = {{0, 0}, {1, 0.5}, {2, 1}, {3, 2}, {4, 4}, {6, 16}, {7, 30}, {100, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        EXPECT_DOUBLE_EQ(LoginDelaySeconds(c.failures), c.seconds);
    }
}

TEST_F(BrowserOperationsTest, FailedLoginsSlowDownTheNextTriesOfThatEmailFromThatAddress) {
    // Built over the sessions folder, the throttle sees the failure rows the logins below write.
    const CLoginThrottle throttle(Sessions());
    const std::string address = "192.0.2.7";
    const std::map<std::string, std::string> from = {{"REMOTE_ADDR", address}};
    const auto nowMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    for (const char* email : {ALBAVISTA_EXAMPLE_EMAIL, "nobody@example.com"}) {
        SCOPED_TRACE(email);
        // Turns the at sign into %40 for the posted form, while email keeps its plain form for the
        // row lookups.
        const std::string form = std::string(email).replace(std::string(email).find('@'), 1, "%40");
        for (unsigned failed = 1; failed <= 2; ++failed) {
            const long long before = nowMs();
            EXPECT_NE(Login(form, "wrong", from).find("login_in.html"), std::string::npos);
            const std::optional<LoginFailureRow> row = throttle.Row(email, address);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->count, failed) << "a listed and an unlisted e-mail are counted alike";
            // before is taken ahead of the request, so the next allowed try lies at least the
            // delay for this count after it: 500 ms after one failure, 1000 after two.
            EXPECT_GE(row->nextTryMs,
                      before + static_cast<long long>(LoginDelaySeconds(failed) * 1000));
        }
    }
    // The address row adds up failures of both e-mails: two each, four in all.
    EXPECT_EQ(throttle.AddressRow(address)->count, 4u);
    // The right password still passes after the pause, and the count starts again.
    EXPECT_NE(Login(m_email, ALBAVISTA_EXAMPLE_PASSWORD, from).find("close.html"),
              std::string::npos);
    // The success clears this e-mail's row and the address row but leaves the other e-mail's row.
    EXPECT_FALSE(throttle.Row(ALBAVISTA_EXAMPLE_EMAIL, address));
    EXPECT_FALSE(throttle.AddressRow(address));
    EXPECT_TRUE(throttle.Row("nobody@example.com", address));

    // Too many tries at once: a try whose turn is more than a minute away fails unchecked.
    for (int i = 0; i < 9; ++i) throttle.Failed(ALBAVISTA_EXAMPLE_EMAIL, address);
    {
        // After nine direct failures start a fresh row at 9, the table is opened directly and
        // every row's next try moved an hour ahead; the braces end the table object before the
        // login below.
        std::optional<CLoginFailureTable> table =
            CLoginFailureTable::Open(throttle.TablePath(), false);
        ASSERT_TRUE(table);
        for (auto& [key, row] : table->Rows()) row.nextTryMs = nowMs() + 3600 * 1000;
        table->Save();
    }
    EXPECT_NE(Login(m_email, ALBAVISTA_EXAMPLE_PASSWORD, from).find("login_in.html"),
              std::string::npos);
    // The refused try is not counted: the row stays at 9.
    EXPECT_EQ(throttle.Row(ALBAVISTA_EXAMPLE_EMAIL, address)->count, 9u);
}

TEST_F(BrowserOperationsTest, ARemovalThatCannotDeleteEverythingSaysSo) {
    CGalleryStore galleries(m_site.Htdocs(), "index.html");
    const std::string package = m_site.Root() + "/package";
    WriteWholeFile(package, CPackageBytes().Folder("p\\").File("p\\00.jpg", "jpeg").Bytes());
    ASSERT_EQ(galleries.InstallGallery(package, "", "").value(), "GAL1");
    // Marks one file immutable so the removal cannot delete it; without chattr support the test is
    // skipped.
    if (std::system(("chattr +i '" + m_site.Htdocs() + "GAL1/p/00.jpg' 2>/dev/null").c_str()) !=
        0) {
        GTEST_SKIP() << "no chattr +i here";
    }
    // Builds a Cookie header from the name=value part of each cookie the login sets, dropping the
    // attributes after the first semicolon.
    const std::string cookies = [&] {
        std::string line;
        for (const std::string& cookie : CookieLines(Login(m_email, ALBAVISTA_EXAMPLE_PASSWORD))) {
            line += cookie.substr(0, cookie.find(';')) + "; ";
        }
        return line;
    }();
    const std::string reply = Run({{"REQUEST_METHOD", "GET"},
                                   {"QUERY_STRING", "dir=GAL1&op=remove"},
                                   {"HTTP_COOKIE", cookies}});
    // rfind from position 0 tests that the reply starts with the 500 status.
    EXPECT_EQ(reply.rfind("Status: 500", 0), 0u) << reply;
    EXPECT_FALSE(fs::exists(m_site.Htdocs() + "GAL1"));
    // The gallery has left the site even so; its leftover is claimed, the immutable flag cleared
    // through the leftover's folder name, and then deleted.
    for (CWorkFolder& leftover : galleries.ClaimLeftovers()) {
        std::system(("chattr -i '" + m_site.Htdocs() + leftover.name + "/p/00.jpg'").c_str());
        EXPECT_TRUE(galleries.Delete(std::move(leftover)).ok());
    }
}

}  // namespace
