// INIT, PUT and END in-process: reply tokens, the upload store and the resumption rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "LocalSite.h"
#include "UploadCommands.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

class UploadCommandsTest : public ::testing::Test {
protected:
    /// Runs one application request; `headers` are name/value pairs besides the login.
    std::string Run(const std::string& command, const std::string& album, std::map<std::string, std::string> headers = {},
                    const std::string& body = "", const std::string& password = ALBAVISTA_EXAMPLE_PASSWORD) {
        std::map<std::string, std::string> variables = {
            {"HTTP_X_AUTHEMAIL", Hex(ALBAVISTA_EXAMPLE_EMAIL)},
            {"HTTP_X_AUTHPASSWORD", "P" + Hex(password)},
            {"HTTP_X_GALLERYNAME", "G" + NameTokenOf(album)},
            {"HTTP_X_COMMAND", command}};
        for (const auto& [name, value] : headers) variables[name] = value;
        const std::string bodyPath = m_site.Root() + "/body";
        WriteWholeFile(bodyPath, body);
        const int fd = ::open(bodyPath.c_str(), O_RDONLY);
        const CSiteConfig config = m_site.Config();
        const CCgiRequest request(variables);
        const std::string reply = CUploadCommands(config, m_site.ConfigPath())
                                      .Handle(request, variables["HTTP_X_GALLERYNAME"].substr(1), fd);
        ::close(fd);
        return reply;
    }
    static std::map<std::string, std::string> Size(size_t size) { return {{"HTTP_X_FILESIZE", std::to_string(size)}}; }
    std::string Stored() const { return ReadWholeFile(m_site.Htdocs() + "gallery.dat"); }
    bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(m_site.Htdocs() + name)); }

    CLocalSite m_site;
    const std::string m_package = SampleGalleryPackage("first", 3000);
};

TEST_F(UploadCommandsTest, OneUploadInstallsTheGalleryAndEmptiesTheStore) {
    EXPECT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "gallery"), NameTokenOf("Trip") + "\n" + std::to_string(m_package.size()));
    EXPECT_EQ(Run("PUT", "Trip", {}, m_package), "OK");
    EXPECT_EQ(Run("END", "Trip", {{"HTTP_X_FILESIZE", std::to_string(m_package.size())}, {"HTTP_X_GALLERYALIAS", "trip"}}),
              "OK");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/index.html"), "<html>first</html>");
    EXPECT_EQ(fs::read_symlink(m_site.Htdocs() + "trip"), "GAL1");
    EXPECT_FALSE(Exists("gallery"));
    EXPECT_FALSE(Exists("gallery.dat"));
    EXPECT_NE(ReadWholeFile(m_site.Htdocs() + "index.html").find(">Trip</a>"), std::string::npos);
}

TEST_F(UploadCommandsTest, WrongLoginChangesNothing) {
    ASSERT_EQ(Run("INIT", "Trip", Size(100)), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, "12345"), "OK");
    const struct {
        const char* why;
        std::string password;
    } cases[] = {{"wrong password", "albademoX"}, {"one-character password header", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Run("INIT", "Other", Size(5), "", c.password), "ERR01");
        EXPECT_EQ(Run("PUT", "Trip", {}, "678", c.password), "ERR01");
        EXPECT_EQ(Stored(), "12345");
        EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "gallery"), NameTokenOf("Trip") + "\n100");
    }
}

TEST_F(UploadCommandsTest, InitOfAnotherNameDiscardsTheStoredUpload) {
    ASSERT_EQ(Run("INIT", "Trip", Size(100)), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, "12345"), "OK");
    EXPECT_EQ(Run("INIT", "Holiday", Size(100)), "OK0");
    EXPECT_FALSE(Exists("gallery.dat"));
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "gallery"), NameTokenOf("Holiday") + "\n100");
}

TEST_F(UploadCommandsTest, InitOfTheStoredNameResumesOnlyTheSamePackage) {
    ASSERT_EQ(Run("INIT", "Trip", Size(8192)), "OK0");
    const std::string paramBefore = ReadWholeFile(m_site.Htdocs() + "gallery");
    EXPECT_EQ(Run("INIT", "Trip", Size(8192)), "OK0") << "nothing stored yet";
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "gallery"), paramBefore);
    EXPECT_FALSE(Exists("gallery.dat"));

    ASSERT_EQ(Run("PUT", "Trip", {}, std::string(4096, 'x')), "OK");
    EXPECT_EQ(Run("INIT", "Trip", Size(8192)), "OK4096");
    EXPECT_EQ(Stored().size(), 4096u);

    // Another declared size is another package of the same album: its bytes never join these.
    EXPECT_EQ(Run("INIT", "Trip", Size(9000)), "OK0");
    EXPECT_FALSE(Exists("gallery.dat"));
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "gallery"), NameTokenOf("Trip") + "\n9000");
}

TEST_F(UploadCommandsTest, PutAppendsOnlyToItsOwnUploadAndNeverPastTheDeclaredSize) {
    ASSERT_EQ(Run("INIT", "Trip", Size(10)), "OK0");
    EXPECT_EQ(Run("PUT", "Other", {}, "abc"), "ERR03");
    EXPECT_FALSE(Exists("gallery.dat"));
    EXPECT_EQ(Run("PUT", "Trip", {}, "123456"), "OK");
    EXPECT_EQ(Run("PUT", "Trip", {}, "7890X"), "ERR03") << "one byte too many";
    EXPECT_EQ(Stored(), "123456") << "the refused body is taken back whole";
    EXPECT_EQ(Run("PUT", "Trip", {}, "7890"), "OK");
    EXPECT_EQ(Stored(), "1234567890");
}

TEST_F(UploadCommandsTest, PutWithoutAStartedUploadIsRefused) {
    EXPECT_EQ(Run("PUT", "Trip", {}, "abc"), "ERR03");
    EXPECT_FALSE(Exists("gallery.dat"));
}

TEST_F(UploadCommandsTest, PutStopsAtTheContentLength) {
    ASSERT_EQ(Run("INIT", "Trip", Size(10)), "OK0");
    EXPECT_EQ(Run("PUT", "Trip", {{"CONTENT_LENGTH", "4"}}, "12345678"), "OK");
    EXPECT_EQ(Stored(), "1234");
}

TEST_F(UploadCommandsTest, InitOfACompleteUploadInstallsWithoutAlias) {
    ASSERT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, m_package), "OK");
    EXPECT_EQ(Run("INIT", "Trip", {{"HTTP_X_FILESIZE", std::to_string(m_package.size())}, {"HTTP_X_GALLERYALIAS", "trip"}}),
              "DONE");
    EXPECT_TRUE(fs::is_directory(m_site.Htdocs() + "GAL1"));
    EXPECT_FALSE(Exists("GAL1/alias"));
    EXPECT_FALSE(Exists("trip"));
    EXPECT_FALSE(Exists("gallery"));
}

TEST_F(UploadCommandsTest, EndWithAnotherSizeKeepsTheStoreForAResumption) {
    ASSERT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, m_package.substr(0, 100)), "OK");
    EXPECT_EQ(Run("END", "Trip", Size(101)), "ERR03");
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR03");
    EXPECT_EQ(Run("END", "Other", Size(100)), "ERR03") << "another upload's bytes are never installed";
    EXPECT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK100");
    EXPECT_EQ(Run("PUT", "Trip", {}, m_package.substr(100)), "OK");
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "OK");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/galdata.js"), "var gallery = 'first';");
}

TEST_F(UploadCommandsTest, EndWithoutAStartedUploadIsRefused) {
    EXPECT_EQ(Run("END", "Trip", Size(0)), "ERR03");
    EXPECT_EQ(Run("END", "Trip"), "ERR03");
    EXPECT_FALSE(Exists("GAL1"));
}

TEST_F(UploadCommandsTest, UnknownCommands) {
    for (const char* command : {"init", "Put", "", "DELETE"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run(command, "Trip", Size(10)), "ERR04");
    }
    EXPECT_FALSE(Exists("gallery"));
}

TEST_F(UploadCommandsTest, APackageTheReaderRefusesIsReportedAndDropped) {
    const std::string broken = CPackageBytes().File("index.html", "x").File("..\\evil", "y").Bytes();
    ASSERT_EQ(Run("INIT", "Trip", Size(broken.size())), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, broken), "OK");
    EXPECT_EQ(Run("END", "Trip", Size(broken.size())), "ERR03");
    EXPECT_FALSE(Exists("GAL1"));
    EXPECT_FALSE(Exists("gallery.dat"));
    EXPECT_FALSE(fs::exists(m_site.Root() + "/htdocs/evil"));
}

TEST_F(UploadCommandsTest, AnInstallationTheServerCannotMakeIsReportedAndKeepsTheUpload) {
    ASSERT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, m_package), "OK");
    m_site.WriteConfig("HTDOCS=" + m_site.Root() + "/missing/\n");
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR03");
    EXPECT_EQ(Stored(), m_package);
    m_site.WriteConfig("");
    EXPECT_EQ(Run("INIT", "Trip", Size(m_package.size())), "DONE");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/index.html"), "<html>first</html>");
}

TEST_F(UploadCommandsTest, AnIndexThatCannotBeWrittenGivesErr07AndKeepsTheGallery) {
    m_site.WriteConfig("INDEX=missing/index.html\n");
    ASSERT_EQ(Run("INIT", "Trip", Size(m_package.size())), "OK0");
    ASSERT_EQ(Run("PUT", "Trip", {}, m_package), "OK");
    EXPECT_EQ(Run("END", "Trip", Size(m_package.size())), "ERR07");
    EXPECT_TRUE(fs::is_directory(m_site.Htdocs() + "GAL1"));
    EXPECT_FALSE(Exists("gallery.dat"));
}

TEST_F(UploadCommandsTest, AStoreThatCannotBeWrittenIsReported) {
    m_site.WriteConfig("TEMP=" + m_site.Root() + "/missing/\n");
    EXPECT_EQ(Run("INIT", "Trip", Size(10)), "ERR02");
}

TEST_F(UploadCommandsTest, AnEmptyUploadInstallsAnEmptyGallery) {
    ASSERT_EQ(Run("INIT", "Trip", Size(0)), "OK0");
    EXPECT_EQ(Run("END", "Trip", Size(0)), "OK");
    EXPECT_TRUE(fs::is_directory(m_site.Htdocs() + "GAL1"));
}

TEST_F(UploadCommandsTest, AccessListRules) {
    const std::string hash = HashPassword("secret").value();
    const std::string other = HashPassword("other").value();
    const struct {
        const char* why;
        std::string list;
        std::string password;
        std::string expected;
    } cases[] = {
        {"matching line", ALBAVISTA_EXAMPLE_EMAIL "\t" + hash + "\tADMIN\n", "secret", "OK0"},
        {"USER level has the same rights", ALBAVISTA_EXAMPLE_EMAIL "\t" + hash + "\tUSER\n", "secret", "OK0"},
        {"later line wins", ALBAVISTA_EXAMPLE_EMAIL "\t" + hash + "\tADMIN\n" ALBAVISTA_EXAMPLE_EMAIL "\t" + other + "\tADMIN\n",
         "secret", "ERR01"},
        {"later line's password", ALBAVISTA_EXAMPLE_EMAIL "\t" + hash + "\tADMIN\n" ALBAVISTA_EXAMPLE_EMAIL "\t" + other + "\tADMIN\n",
         "other", "OK0"},
        {"two fields with CR LF", ALBAVISTA_EXAMPLE_EMAIL "\t" + hash + "\r\n", "secret", "ERR01"},
        {"empty password field", ALBAVISTA_EXAMPLE_EMAIL "\t\tADMIN\n", "", "ERR01"},
        {"plain-text password field", ALBAVISTA_EXAMPLE_EMAIL "\tsecret\tADMIN\n", "secret", "ERR01"},
        {"no line", "someone@example.com\t" + hash + "\tADMIN\n", "secret", "ERR01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        m_site.WriteAccessList(c.list);
        EXPECT_EQ(Run("INIT", c.why, Size(10), "", c.password), c.expected);
    }
}

}  // namespace
