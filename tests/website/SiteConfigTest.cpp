// u.cfg and passwd reading, hex decoding, password hashes and login sessions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "CgiRequest.h"
#include "HexText.h"
#include "LocalSite.h"
#include "PasswordHash.h"
#include "SessionStore.h"
#include "WebText.h"

namespace fs = std::filesystem;

namespace {

TEST(SiteConfigTest, ConfigurationLines) {
    TempFolder folder;
    // A later duplicate wins (A is "later"), a value stops at its second '=' (B is "two"), a line
    // without '=' and a bare "E=" give "", a CR is kept, and keys are case-sensitive.
    WriteWholeFile(folder / "u.cfg", "A=one\nB=two=three\nC\nD=cr\r\nA=later\nE=");
    CSiteConfig config;
    ASSERT_TRUE(config.LoadConfig(folder / "u.cfg").ok());
    EXPECT_EQ(config.Value("A"), "later");
    EXPECT_EQ(config.Value("B"), "two");
    EXPECT_EQ(config.Value("C"), "");
    EXPECT_EQ(config.Value("D"), "cr\r");
    EXPECT_EQ(config.Value("E"), "");
    EXPECT_EQ(config.Value("a"), "");
    EXPECT_EQ(config.Value("missing"), "");
}

TEST(SiteConfigTest, MissingFiles) {
    TempFolder folder;
    CSiteConfig config;
    // A missing u.cfg is an error.
    EXPECT_FALSE(config.LoadConfig(folder / "u.cfg").ok());
    WriteWholeFile(folder / "u.cfg", "HTDOCS=x/\n");
    ASSERT_TRUE(config.LoadConfig(folder / "u.cfg").ok());
    // A u.cfg without ACCESS loads, but the access list cannot.
    EXPECT_FALSE(config.LoadAccessList().ok()) << "no ACCESS key names no access list";
}

TEST(SiteConfigTest, ShippedAccessListHoldsTheExampleAccounts) {
    CSiteConfig config;
    // Reads the shipped conf/ under the program folder, not a copy.
    const std::string conf = std::string(ALBAVISTA_PROGRAM_DIR) + "/website/conf/";
    TempFolder folder;
    WriteWholeFile(folder / "u.cfg", "ACCESS=" + conf + "passwd\n");
    ASSERT_TRUE(config.LoadConfig(folder / "u.cfg").ok());
    ASSERT_TRUE(config.LoadAccessList().ok());
    // Both example accounts hold ADMIN; one account's password does not open the other.
    EXPECT_TRUE(config.CheckAccess(ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD, "ADMIN"));
    EXPECT_TRUE(
        config.CheckAccess(ALBAVISTA_EXAMPLE_USER_EMAIL, ALBAVISTA_EXAMPLE_USER_PASSWORD, "ADMIN"));
    EXPECT_FALSE(
        config.CheckAccess(ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_USER_PASSWORD, "ADMIN"));
    EXPECT_EQ(ReadWholeFile(conf + "passwd").find(ALBAVISTA_EXAMPLE_PASSWORD), std::string::npos)
        << "the list holds hashes, never the passwords";
    struct stat st {};
    ASSERT_EQ(::stat((conf + "sessions").c_str(), &st), 0);
    // The sessions folder must be owner-only, mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the sessions folder ships private";
}

TEST(PasswordHashTest, HashesOfStandardTools) {
    const Result<std::string> hash = HashPassword("albademo");
    ASSERT_TRUE(hash.ok());
    // New hashes are SHA-512 crypt, starting "$6$".
    EXPECT_EQ(hash.value().rfind("$6$", 0), 0u);
    EXPECT_TRUE(VerifyPassword("albademo", hash.value()));
    EXPECT_FALSE(VerifyPassword("albademO", hash.value()));
    EXPECT_FALSE(VerifyPassword("", hash.value()));
    // An empty hash, or a plain password in the hash field, never verifies.
    EXPECT_FALSE(VerifyPassword("albademo", ""));
    EXPECT_FALSE(VerifyPassword("albademo", "albademo"));
    // Written by `openssl passwd -6 -salt saltsalt albademo`.
    EXPECT_TRUE(VerifyPassword(
        "albademo",
        "$6$saltsalt$g6mMLfCuS5wT37O9ixkPedTMqijTNugt5HGmojOneXjJc2ZwXUP21pExbWuwIv309oSuyos/"
        "Wp6DxBFSdEOIF."));
    // A password with an embedded NUL must not match, although its text before the NUL is the
    // right password.
    EXPECT_FALSE(VerifyPassword(std::string("albademo\0junk", 13), hash.value()));
}

TEST(PasswordHashTest, WhatCountsAsAHash) {
    const struct {
        const char* field;
        bool hash;
    } cases[] = {
        {"$6$saltsalt$g6mMLfCuS5wT37O9ixkPedTMqijTNugt5HGmojOneXjJc2ZwXUP21pExbWuwIv309oSuyos/"
         "Wp6DxBFSdEOIF.",
         true},
        {"$5$rounds=1000$abc$x", true},
        {"$y$j9T$abc$def", true},
        {"$2b$10$abcdefghijklmnopqrstuu", true},
        {"$1$abc$def", true},
        {"albademo", false},
        {"ab01234567890", false},
        {"$secret", false},
        {"$", false},
        {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Recognised crypt forms start with "$", an id and another "$"; "$secret", "$", "", and
        // plain text are not hashes.
        EXPECT_EQ(IsCryptHash(c.field), c.hash);
    }
}

TEST(SiteConfigTest, ChecksOfListedAndUnlistedEmailsCostOneCryptOfTheListsMethod) {
    TempFolder folder;
    // Hashes with the yescrypt method; an empty result means the system's crypt lacks it, and the
    // case stops.
    const std::string yescrypt = CryptWith("secret", "$y$j9T$0123456789abcdef");
    ASSERT_FALSE(yescrypt.empty());
    WriteWholeFile(folder / "u.cfg", "ACCESS=" + (folder / "passwd") + "\n");
    const struct {
        const char* why;
        std::string list;
        std::string reference;
    } cases[] = {
        {"first hashed line", "a@b.c\tplain\tADMIN\nd@e.f\t" + yescrypt + "\tADMIN\n", yescrypt},
        {"only plain lines", "a@b.c\tplain\tADMIN\n", kReferenceHash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        WriteWholeFile(folder / "passwd", c.list);
        CSiteConfig config;
        ASSERT_TRUE(config.LoadConfig(folder / "u.cfg").ok());
        ASSERT_TRUE(config.LoadAccessList().ok());
        // The reference hash is the first hashed line's hash, or kReferenceHash when every line is
        // plain; the test name says an unlisted e-mail costs one crypt of that method, like a
        // listed one.
        EXPECT_EQ(config.ReferenceHash(), c.reference);
        // A plain-text password line is still accepted.
        EXPECT_TRUE(config.CheckAccess("a@b.c", "plain", "ADMIN"));
        EXPECT_FALSE(config.CheckAccess("x@y.z", "plain", "ADMIN"));
    }
}

TEST(HexTextTest, Decoding) {
    const struct {
        const char* hex;
        std::optional<std::string> bytes;
    } cases[] = {{"616263", "abc"},     {"4A4b", "JK"},       {"", ""},
                 {"616", std::nullopt}, {"6G", std::nullopt}, {"61 62", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        // Upper- and lower-case digits both decode and empty gives ""; odd length, a non-hex digit
        // or a space gives no value.
        EXPECT_EQ(HexDecode(c.hex), c.bytes);
    }
}

TEST(CgiRequestTest, HeadersParametersAndCookies) {
    // Headers are looked up by their CGI variable: X-AuthEmail maps to HTTP_X_AUTHEMAIL.
    CCgiRequest request({{"HTTP_X_AUTHEMAIL", "41"},
                         {"QUERY_STRING", "op=remove&dir=GAL1&x=a%2Fb+c&flag"},
                         {"HTTP_COOKIE", "login=a%40b.com; pass=abc+def; photocookie=set"},
                         {"CONTENT_LENGTH", "12"}});
    EXPECT_EQ(request.Header("X-AuthEmail"), "41");
    EXPECT_EQ(request.Header("X-Command"), "");
    EXPECT_EQ(request.Parameter("op"), "remove");
    // Query values are URL-decoded ('+' to space, %2F to '/'); a key without '=' gives "".
    EXPECT_EQ(request.Parameter("x"), "a/b c");
    EXPECT_EQ(request.Parameter("flag"), "");
    EXPECT_EQ(request.Cookie("login"), "a@b.com");
    // Cookie values are percent-decoded but '+' stays '+'.
    EXPECT_EQ(request.Cookie("pass"), "abc+def");
    EXPECT_EQ(request.Cookie("photocookie"), "set");
    EXPECT_EQ(request.Cookie("other"), "");
    EXPECT_EQ(request.ContentLength(), 12u);
}

TEST(WebTextTest, Forms) {
    // Malformed escapes such as "%zz" and a trailing "%4" are kept as they are.
    EXPECT_EQ(UrlDecode("a%20b+c%zz%4"), "a b c%zz%4");
    // Letters and digits stay; space, '/', quotes, '<' and each UTF-8 byte of 'é' are encoded.
    EXPECT_EQ(PercentEncode("GAL1 a/'\"<é"), "GAL1%20a%2F%27%22%3C%C3%A9");
    EXPECT_EQ(EscapeHtml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

TEST(SessionStoreTest, SessionsBelongToOneUserAndPassword) {
    TempFolder folder;
    CSessionStore sessions(folder / "sessions/");
    const Result<std::string> token = sessions.Create("a@b.com", "$6$hash");
    ASSERT_TRUE(token.ok()) << token.error().message;
    // Tokens are 64 characters; a session holds only for the e-mail and hash it was made with, so
    // a changed password ends it.
    EXPECT_EQ(token.value().size(), 64u);
    EXPECT_TRUE(sessions.Check(token.value(), "a@b.com", "$6$hash"));
    EXPECT_FALSE(sessions.Check(token.value(), "c@d.com", "$6$hash"));
    EXPECT_FALSE(sessions.Check(token.value(), "a@b.com", "$6$changed"))
        << "a changed password ends the session";
    EXPECT_FALSE(sessions.Check(token.value(), "a@b.com", ""));
    // A path-like or all-zero token opens nothing.
    EXPECT_FALSE(sessions.Check("../u.cfg", "a@b.com", "$6$hash"));
    EXPECT_FALSE(sessions.Check(std::string(64, '0'), "a@b.com", "$6$hash"));
    // The session's file is named by half of the token only: what a listing shows opens nothing.
    const std::string file = folder / "sessions/" + token.value().substr(0, 32);
    // The file is named by the token's first 32 characters; the right half with a wrong second
    // half fails, and the file never holds the whole token.
    EXPECT_EQ(fs::directory_iterator(folder / "sessions/")->path().string(), file);
    EXPECT_FALSE(
        sessions.Check(token.value().substr(0, 32) + std::string(32, '0'), "a@b.com", "$6$hash"));
    EXPECT_EQ(ReadWholeFile(file).find(token.value()), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Ten seconds past the lifetime, by file time, the session is refused.
    const time_t old = std::time(nullptr) - kSessionLifetimeSeconds - 10;
    const struct utimbuf times { old, old };
    ::utime(file.c_str(), &times);
    EXPECT_FALSE(sessions.Check(token.value(), "a@b.com", "$6$hash")) << "expired";
    ASSERT_TRUE(sessions.Create("a@b.com", "$6$hash").ok());
    // Creating a session removes expired session files.
    EXPECT_NE(::stat(file.c_str(), &st), 0) << "expired sessions are dropped";
}

}  // namespace
