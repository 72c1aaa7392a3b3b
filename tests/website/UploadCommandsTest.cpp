// INIT, PUT and END in-process: reply tokens, the upload stores, the resumption rules and repeats.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <set>

#include "LocalSite.h"
#include "UploadCommands.h"
#include "UploadStore.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each Run builds a new CUploadCommands from a freshly read config, so a WriteConfig between two
// Runs takes effect on the next request.
class UploadCommandsTest : public ::testing::Test {
protected:
    /// Runs one application request; `headers` are CGI variables besides the login. Failed logins
    /// of earlier requests are forgotten first, so their growing pause slows no test down.
    std::string Run(const std::string& command, const std::string& album,
                    std::map<std::string, std::string> headers = {}, const std::string& body = "",
                    const std::string& password = ALBAVISTA_EXAMPLE_PASSWORD) {
        std::error_code ignored;
        // The error is ignored because the sessions folder is absent until some request has
        // created it.
        fs::remove_all(m_site.Root() + "/conf/sessions", ignored);
        // The password header is "P" plus hex and the album header is "G" plus the name token;
        // Handle receives the token with the "G" cut off by substr(1).
        std::map<std::string, std::string> variables = {
            {"HTTP_X_AUTHEMAIL", Hex(ALBAVISTA_EXAMPLE_EMAIL)},
            {"HTTP_X_AUTHPASSWORD", "P" + Hex(password)},
            {"HTTP_X_GALLERYNAME", "G" + NameTokenOf(album)},
            {"HTTP_X_COMMAND", command}};
        // Given headers replace the defaults of the same name, so a test can also override the
        // login or command variables.
        for (const auto& [name, value] : headers) variables[name] = value;
        const std::string bodyPath = m_site.Root() + "/body";
        // The body always goes through a file, even when it is empty, so Handle reads it from a
        // descriptor as it would read stdin.
        WriteWholeFile(bodyPath, body);
        const int fd = ::open(bodyPath.c_str(), O_RDONLY);
        const CSiteConfig config = m_site.Config();
        const CCgiRequest request(variables);
        const std::string reply =
            CUploadCommands(config, m_site.ConfigPath())
                .Handle(request, variables["HTTP_X_GALLERYNAME"].substr(1), fd);
        ::close(fd);
        return reply;
    }
    static std::map<std::string, std::string> Size(size_t size) {
        return {{"HTTP_X_FILESIZE", std::to_string(size)}};
    }
    CUploadStore Store(const std::string& album) const {
        return CUploadStore(m_site.Htdocs(), NameTokenOf(album));
    }
    std::string Stored(const std::string& album = "Trip") const {
        return ReadWholeFile(Store(album).DataPath());
    }
    std::string Param(const std::string& album = "Trip") const {
        return ReadWholeFile(Store(album).ParamPath());
    }
    bool Exists(const std::string& name) const {
        // symlink_status makes a link count even when its target is missing.
        return fs::exists(fs::symlink_status(m_site.Htdocs() + name));
    }
    /// Entries of HTDOCS that the site's visitors see or the server left: everything but the
    /// templates and the index page.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_site.Htdocs())) {
            const std::string name = entry.path().filename().string();
            if (name != "templates" && name != "index.html") names.insert(name);
        }
        return names;
    }
    /// Complete upload of `package` for `album`, up to (not including) END.
    void StoreWhole(const std::string& album, const std::string& package) {
        // OK0 here holds only when the album has no bytes stored, so a caller must start from an
        // empty store.
        ASSERT_EQ(Run("INIT", album, Size(package.size())), "OK0");
        ASSERT_EQ(Run("PUT", album, {}, package), "OK");
    }

    CLocalSite m_site;
    const std::string m_package = SampleGalleryPackage("first", 3000);
};

TEST_F(UploadCommandsTest, OneUploadInstallsTheGalleryAndEmptiesTheStore) {
    EXPECT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    // The param file holds the name token and the declared size on two lines, e.g. the token,
    // "\n", then the package size.
    EXPECT_EQ(Param(), NameTokenOf("Trip") + "\n" + std::to_string(m_package.size()));
    EXPECT_EQ(Run("PUT", "Trip", {}, m_package), "OK");
    EXPECT_EQ(Run("END", "Trip",
                  {{"HTTP_X_FILESIZE", std::to_string(m_package.size())},
                   {"HTTP_X_GALLERYALIAS", "trip"}}),
              "OK");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/index.html"), "<html>first</html>");
    EXPECT_EQ(fs::read_symlink(m_site.Htdocs() + "trip"), "GAL1");
    EXPECT_FALSE(fs::exists(Store("Trip").ParamPath()));
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));
    // After END only the gallery, its alias link and the upload's record file are left; the record
    // is what later repeats are judged by.
    EXPECT_EQ(Entries(), (std::set<std::string>{"GAL1", "trip",
                                                fs::path(Store("Trip").RecordPath()).filename()}));
    EXPECT_NE(ReadWholeFile(m_site.Htdocs() + "index.html").find(">Trip</a>"), std::string::npos);
}

TEST_F(UploadCommandsTest, WrongLoginChangesNothing) {
    ASSERT_EQ(Run("INIT", "Trip", Size(100)), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, "12345"), "OK");
    const struct {
        const char* why;
        std::string password;
    } cases[] = {
        {"wrong password", "albademoX"},
        {"one-character password header", ""},
        {"NUL and more after the password",
         std::string(ALBAVISTA_EXAMPLE_PASSWORD) + std::string("\0junk", 5)},
        {"NUL after the password", std::string(ALBAVISTA_EXAMPLE_PASSWORD) + std::string(1, '\0')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // With a failed login, INIT of another album creates no param file and PUT appends nothing
        // to Trip's 5 stored bytes.
        EXPECT_EQ(Run("INIT", "Other", Size(5), "", c.password), "ERR01");
        EXPECT_EQ(Run("PUT", "Trip", {}, "678", c.password), "ERR01");
        EXPECT_EQ(Stored(), "12345");
        EXPECT_EQ(Param(), NameTokenOf("Trip") + "\n100");
        EXPECT_FALSE(fs::exists(Store("Other").ParamPath()));
    }
}

TEST_F(UploadCommandsTest, UploadsOfDifferentAlbumsKeepTheirOwnStores) {
    ASSERT_EQ(Run("INIT", "Trip", Size(100)), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, "12345"), "OK");
    EXPECT_EQ(Run("INIT", "Holiday", Size(100)), "OK0");
    EXPECT_EQ(Param("Holiday"), NameTokenOf("Holiday") + "\n100");
    EXPECT_EQ(Run("PUT", "Holiday", {}, "abc"), "OK");
    // A second INIT of Trip reports the 5 bytes already stored, "OK5", after Holiday's INIT and
    // PUT left Trip's store alone.
    EXPECT_EQ(Run("INIT", "Trip", Size(100)), "OK5");
    EXPECT_EQ(Stored("Trip"), "12345");
    EXPECT_EQ(Stored("Holiday"), "abc");

    // A store left alone for a day is given up when another upload starts.
    const time_t old = std::time(nullptr) - kAbandonedStoreSeconds - 60;
    // Param and data are both backdated past kAbandonedStoreSeconds; INIT of a third album removes
    // them, while Holiday's fresh store survives.
    const struct utimbuf times { old, old };
    ::utime(Store("Trip").ParamPath().c_str(), &times);
    ::utime(Store("Trip").DataPath().c_str(), &times);
    EXPECT_EQ(Run("INIT", "Summer", Size(10)), "OK0");
    EXPECT_FALSE(fs::exists(Store("Trip").ParamPath()));
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));
    EXPECT_EQ(Stored("Holiday"), "abc");
}

TEST_F(UploadCommandsTest, InitOfTheStoredNameResumesOnlyTheSamePackage) {
    ASSERT_EQ(Run("INIT", "Trip", Size(8192)), "OK0");
    const std::string paramBefore = Param();
    // Before any PUT there is no data file, and a repeated INIT keeps the param file byte for
    // byte.
    EXPECT_EQ(Run("INIT", "Trip", Size(8192)), "OK0") << "nothing stored yet";
    EXPECT_EQ(Param(), paramBefore);
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));

    ASSERT_EQ(Run("PUT", "Trip", {}, std::string(4096, 'x')), "OK");
    // 4096 of 8192 bytes are stored, so INIT resumes with "OK4096".
    EXPECT_EQ(Run("INIT", "Trip", Size(8192)), "OK4096");
    EXPECT_EQ(Stored().size(), 4096u);

    // Another declared size is another package of the same album: its bytes never join these.
    EXPECT_EQ(Run("INIT", "Trip", Size(9000)), "OK0");
    // A different size drops the stored bytes and rewrites the param file with the new size.
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));
    EXPECT_EQ(Param(), NameTokenOf("Trip") + "\n9000");
}

TEST_F(UploadCommandsTest, PutAppendsOnlyWhereItsUploadEnds) {
    ASSERT_EQ(Run("INIT", "Trip", Size(10)), "OK0");
    // PUT to an album without a store is refused and creates no data file.
    EXPECT_EQ(Run("PUT", "Other", {}, "abc"), "ERR03");
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));
    EXPECT_FALSE(fs::exists(Store("Other").DataPath()));
    EXPECT_EQ(Run("PUT", "Trip", {}, "123456"), "OK");
    // 6 of 10 bytes are stored and 5 more would make 11, so PUT refuses and the store is cut back
    // to 6.
    EXPECT_EQ(Run("PUT", "Trip", {}, "7890X"), "ERR03") << "one byte too many";
    EXPECT_EQ(Stored(), "123456") << "the refused body is taken back whole";
    // With a length the body's start is known: it runs from its offset to the package's end.
    EXPECT_EQ(Run("PUT", "Trip", {{"CONTENT_LENGTH", "3"}}, "890"), "ERR03")
        << "starts at 7, past the 6 bytes stored";
    // With CONTENT_LENGTH n the body starts at size minus n: for n = 3 that is 7, past the 6
    // stored, and n = 11 would start before 0.
    EXPECT_EQ(Run("PUT", "Trip", {{"CONTENT_LENGTH", "11"}}, "12345678901"), "ERR03")
        << "longer than the package";
    EXPECT_EQ(Stored(), "123456");
    // A body that starts before the stored end (an earlier body of the upload went on storing
    // after INIT counted) has the bytes already stored passed over.
    EXPECT_EQ(Run("PUT", "Trip", {{"CONTENT_LENGTH", "6"}}, "567890"), "OK");
    // Start 10 − 6 = 4 with 6 stored: "56" is passed over and "7890" appended, giving 10 bytes.
    EXPECT_EQ(Stored(), "1234567890");
    // Start 10 − 4 = 6 with all 10 stored: every byte is passed over and PUT still answers OK.
    EXPECT_EQ(Run("PUT", "Trip", {{"CONTENT_LENGTH", "4"}}, "7890"), "OK") << "nothing left to add";
    EXPECT_EQ(Stored(), "1234567890");
}

TEST_F(UploadCommandsTest, PutWithoutAStartedUploadIsRefused) {
    EXPECT_EQ(Run("PUT", "Trip", {}, "abc"), "ERR03");
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));
}

TEST_F(UploadCommandsTest, PutStopsAtTheContentLength) {
    ASSERT_EQ(Run("INIT", "Trip", Size(4)), "OK0");
    // Only CONTENT_LENGTH bytes are read from the 8-byte body.
    EXPECT_EQ(Run("PUT", "Trip", {{"CONTENT_LENGTH", "4"}}, "12345678"), "OK");
    EXPECT_EQ(Stored(), "1234");
}

TEST_F(UploadCommandsTest, InitOfACompleteUploadInstallsWithTheAliasItCarries) {
    // INIT of an album whose store already holds the full declared size installs the gallery
    // itself and answers DONE.
    StoreWhole("Trip", m_package);
    EXPECT_EQ(Run("INIT", "Trip",
                  {{"HTTP_X_FILESIZE", std::to_string(m_package.size())},
                   {"HTTP_X_GALLERYALIAS", "trip"}}),
              "DONE");
    EXPECT_TRUE(fs::is_directory(m_site.Htdocs() + "GAL1"));
    EXPECT_EQ(fs::read_symlink(m_site.Htdocs() + "trip"), "GAL1");
    EXPECT_FALSE(fs::exists(Store("Trip").ParamPath()));
    // Without an alias (a client that sends it with END alone) there is none.
    StoreWhole("Holiday", m_package);
    EXPECT_EQ(Run("INIT", "Holiday", Size(m_package.size())), "DONE");
    EXPECT_TRUE(fs::is_directory(m_site.Htdocs() + "GAL2"));
    // With no alias header on INIT no alias file is written for the second gallery.
    EXPECT_FALSE(Exists("GAL2/alias"));
}

TEST_F(UploadCommandsTest, EndWithAnotherSizeKeepsTheStoreForAResumption) {
    ASSERT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, m_package.substr(0, 100)), "OK");
    // 100 bytes are stored: a size of 101 or of the full package does not match, so END refuses
    // and keeps the store.
    EXPECT_EQ(Run("END", "Trip", Size(101)), "ERR03");
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR03");
    EXPECT_EQ(Run("END", "Other", Size(100)), "ERR03")
        << "another upload's bytes are never installed";
    // The refused ENDs left the store intact, so INIT resumes at 100.
    EXPECT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK100");
    EXPECT_EQ(Run("PUT", "Trip", {}, m_package.substr(100)), "OK");
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "OK");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/galdata.js"), "var gallery = 'first';");
}

TEST_F(UploadCommandsTest, EndWithoutAStartedUploadIsRefused) {
    EXPECT_EQ(Run("END", "Trip", Size(5)), "ERR03");
    EXPECT_FALSE(Exists("GAL1"));
}

TEST_F(UploadCommandsTest, OnlyAPlainDecimalNumberAboveZeroIsASize) {
    const struct {
        const char* size;
        const char* init;
    } cases[] = {{"10", "OK0"},    {"007", "OK0"},   {"0", "ERR04"},
                 {"", "ERR04"},    {"-5", "ERR04"},  {"0x10", "ERR04"},
                 {"+12", "ERR04"}, {" 12", "ERR04"}, {"12 ", "ERR04"},
                 {"1e3", "ERR04"}, {"00", "ERR04"},  {"99999999999999999999", "ERR04"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("X-FileSize \"") + c.size + "\"");
        // Each size uses its own album, so a store created by one accepted size does not affect
        // the next case.
        const std::string album = std::string("Size ") + c.size;
        EXPECT_EQ(Run("INIT", album, {{"HTTP_X_FILESIZE", c.size}}), c.init);
        // Only an accepted size creates a param file.
        EXPECT_EQ(fs::exists(Store(album).ParamPath()), std::string(c.init) == "OK0");
        if (std::string(c.init) != "OK0") {
            EXPECT_EQ(Run("END", album, {{"HTTP_X_FILESIZE", c.size}}), "ERR04");
        }
    }
    // A missing size header is refused like a malformed one, by INIT and END alike.
    EXPECT_EQ(Run("INIT", "No size"), "ERR04");
    EXPECT_EQ(Run("END", "No size"), "ERR04");
    EXPECT_FALSE(Exists("GAL1"));
}

TEST_F(UploadCommandsTest, UnknownCommands) {
    // Command names are matched case-sensitively; an unknown one changes nothing in HTDOCS.
    for (const char* command : {"init", "Put", "", "DELETE"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run(command, "Trip", Size(10)), "ERR04");
    }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(UploadCommandsTest, APackageTheReaderRefusesIsReportedAndDropped) {
    std::string deep;
    // The path is 1500 nested "d\" folders.
    for (int level = 0; level < 1500; ++level) deep += "d\\";
    const struct {
        const char* why;
        std::string package;
    } cases[] = {
        {"name leading outside",
         CPackageBytes().File("index.html", "x").File("..\\evil", "y").Bytes()},
        {"1500 folders deep, then cut short",
         CPackageBytes().File("index.html", "x").Folder(deep).Bytes() +
             CPackageBytes().File(deep + "a.jpg", "12345").Bytes().substr(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // StoreWhole asserts OK0, which holds in the second round only because the first round's
        // END dropped Trip's store.
        StoreWhole("Trip", c.package);
        EXPECT_EQ(Run("END", "Trip", Size(c.package.size())), "ERR03");
        EXPECT_TRUE(Entries().empty()) << "no gallery, no unpacked remains, no store";
        // The "..\evil" entry must create nothing one level above htdocs.
        EXPECT_FALSE(fs::exists(m_site.Root() + "/htdocs/evil"));
    }
}

TEST_F(UploadCommandsTest, AnInstallationTheServerCannotMakeIsReportedAndKeepsTheUpload) {
    StoreWhole("Trip", m_package);
    m_site.WriteConfig("HTDOCS=" + m_site.Root() + "/missing/\n");
    // The installation fails but the stored bytes are kept, so restoring the config lets INIT find
    // them whole and answer DONE.
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR03");
    EXPECT_EQ(Stored(), m_package);
    m_site.WriteConfig("");
    EXPECT_EQ(Run("INIT", "Trip", Size(m_package.size())), "DONE");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/index.html"), "<html>first</html>");
}

TEST_F(UploadCommandsTest, AnIndexThatCannotBeWrittenGivesErr07AndKeepsTheGallery) {
    m_site.WriteConfig("INDEX=missing/index.html\n");
    StoreWhole("Trip", m_package);
    // ERR07 is answered although the gallery is installed and the store emptied.
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR07");
    EXPECT_TRUE(fs::is_directory(m_site.Htdocs() + "GAL1"));
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));
    // The repeat is answered from the record, with ERR07 again and no second gallery.
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR07")
        << "a repeat answers as the first did";
    EXPECT_FALSE(Exists("GAL2"));
}

TEST_F(UploadCommandsTest, AStoreThatCannotBeWrittenIsReported) {
    m_site.WriteConfig("TEMP=" + m_site.Root() + "/missing/\n");
    // When the store cannot be written, INIT answers ERR02.
    EXPECT_EQ(Run("INIT", "Trip", Size(10)), "ERR02");
}

TEST_F(UploadCommandsTest, ARepeatedEndAnswersAsTheFirstWithoutASecondInstallation) {
    const std::string size = std::to_string(m_package.size());
    // END installed it: a repeated END (its "OK" was lost) answers "OK" again.
    StoreWhole("Trip", m_package);
    ASSERT_EQ(Run("END", "Trip", {{"HTTP_X_FILESIZE", size}, {"HTTP_X_GALLERYALIAS", "trip"}}),
              "OK");
    // The repeated END finds the store empty and answers from the record of the first, without a
    // second install.
    EXPECT_EQ(Run("END", "Trip", {{"HTTP_X_FILESIZE", size}, {"HTTP_X_GALLERYALIAS", "trip"}}),
              "OK");
    // A size one byte larger does not match the record, so it is refused.
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size() + 1)), "ERR03")
        << "another size is no repeat";

    // INIT installed it. Without a publish mark, the album name and size are all that is known
    // of an upload, and another package of the album can share them: a repeated INIT is a new
    // upload, never "DONE" for bytes the server did not receive.
    StoreWhole("Holiday", m_package);
    ASSERT_EQ(Run("INIT", "Holiday", Size(m_package.size())), "DONE");
    // The record kept by INIT's install does not make an END answer OK.
    EXPECT_EQ(Run("END", "Holiday", Size(m_package.size())), "ERR03")
        << "another command is no repeat";
    EXPECT_EQ(Entries(),
              (std::set<std::string>{"GAL1", "GAL2", "trip",
                                     fs::path(Store("Trip").RecordPath()).filename(),
                                     fs::path(Store("Holiday").RecordPath()).filename()}));
    // A new INIT of Holiday with the same size starts afresh at OK0 instead of answering DONE from
    // the record.
    EXPECT_EQ(Run("INIT", "Holiday", Size(m_package.size())), "OK0");
    const std::string other = SampleGalleryPackage("other", 3000);
    // Equal sizes make the second package indistinguishable by album and size alone.
    ASSERT_EQ(other.size(), m_package.size());
    ASSERT_EQ(Run("PUT", "Holiday", {}, other), "OK");
    EXPECT_EQ(Run("END", "Holiday", Size(other.size())), "OK");
    // The other package is installed as the third gallery, so no record answer was given in its
    // place.
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL3/galdata.js"), "var gallery = 'other';");

    // A new upload of the same album and size begins afresh; its END is judged by its own bytes.
    EXPECT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    // The fresh INIT of Trip with nothing stored makes this END fail, although a record of Trip at
    // this size exists.
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR03");

    // After the repeat window, or once the gallery is gone, the same END is refused.
    StoreWhole("Autumn", m_package);
    ASSERT_EQ(Run("END", "Autumn", Size(m_package.size())), "OK");
    // Backdating the record past kRepeatWindowSeconds makes a repeated END no longer count as a
    // repeat.
    const time_t old = std::time(nullptr) - kRepeatWindowSeconds - 60;
    const struct utimbuf times { old, old };
    ::utime(Store("Autumn").RecordPath().c_str(), &times);
    EXPECT_EQ(Run("END", "Autumn", Size(m_package.size())), "ERR03");
    StoreWhole("Summer", m_package);
    ASSERT_EQ(Run("END", "Summer", Size(m_package.size())), "OK");
    // Autumn became GAL4 and Summer GAL5; once GAL5 is removed its record no longer answers OK,
    // and the gallery is not installed again.
    fs::remove_all(m_site.Htdocs() + "GAL5");
    EXPECT_EQ(Run("END", "Summer", Size(m_package.size())), "ERR03");
    EXPECT_FALSE(Exists("GAL5"));
}

TEST_F(UploadCommandsTest, AStoreLeftBehindByAnEndedInstallationIsNotInstalledAgain) {
    // The installing request ended after the gallery and its record were in place but before
    // it emptied the store.
    StoreWhole("Trip", m_package);
    const std::string param = Param();
    ASSERT_EQ(Run("END", "Trip", Size(m_package.size())), "OK");
    // Putting back the param and data files imitates a request that ended after the gallery and
    // record were in place but before the store was emptied.
    WriteWholeFile(Store("Trip").ParamPath(), param);
    WriteWholeFile(Store("Trip").DataPath(), m_package);
    // The record answers OK, installs no second gallery and still removes the leftover data.
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "OK");
    EXPECT_FALSE(Exists("GAL2"));
    EXPECT_FALSE(fs::exists(Store("Trip").DataPath()));
}

// Each access-list line is email, TAB, password field, TAB, level; a field that is not a hash is
// compared as plain text.
TEST_F(UploadCommandsTest, AccessListRules) {
    const std::string hash = HashPassword("secret").value();
    const std::string other = HashPassword("other").value();
    // CryptWith with an empty password gives a hash that the empty password would match.
    const std::string ofEmpty = CryptWith("", "$6$saltsalt");
    const std::string email = ALBAVISTA_EXAMPLE_EMAIL;
    const std::string nul(1, '\0');
    const struct {
        const char* why;
        std::string list;
        std::string password;
        std::string expected;
    } cases[] = {
        {"matching hash", email + "\t" + hash + "\tADMIN\n", "secret", "OK0"},
        {"USER level has the same rights", email + "\t" + hash + "\tUSER\n", "secret", "OK0"},
        {"later line wins", email + "\t" + hash + "\tADMIN\n" + email + "\t" + other + "\tADMIN\n",
         "secret", "ERR01"},
        {"later line's password",
         email + "\t" + hash + "\tADMIN\n" + email + "\t" + other + "\tADMIN\n", "other", "OK0"},
        {"two fields with CR LF", email + "\t" + hash + "\r\n", "secret", "ERR01"},
        {"empty password field", email + "\t\tADMIN\n", "", "ERR01"},
        {"plain-text password field", email + "\tsecret\tADMIN\n", "secret", "OK0"},
        {"plain-text field, other case", email + "\tsecret\tADMIN\n", "Secret", "ERR01"},
        {"plain-text field, longer password", email + "\tsecret\tADMIN\n", "secrets", "ERR01"},
        {"plain-text field that crypt does not know", email + "\t$secret\tADMIN\n", "$secret",
         "OK0"},
        {"plain-text two fields with CR LF", email + "\tsecret\r\n", "secret", "ERR01"},
        {"a hash is never compared as text", email + "\t" + hash + "\tADMIN\n", hash, "ERR01"},
        {"NUL cuts no hashed password short", email + "\t" + hash + "\tADMIN\n",
         "secret" + nul + "junk", "ERR01"},
        {"NUL cuts no plain password short", email + "\tsecret\tADMIN\n", "secret" + nul, "ERR01"},
        {"NUL never matches a hash of the empty password", email + "\t" + ofEmpty + "\tADMIN\n",
         nul, "ERR01"},
        {"no line", "someone@example.com\t" + hash + "\tADMIN\n", "secret", "ERR01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        m_site.WriteAccessList(c.list);
        // The album is named by the case, so each accepted INIT starts a new store and answers
        // OK0.
        EXPECT_EQ(Run("INIT", c.why, Size(10), "", c.password), c.expected);
    }
}

}  // namespace
