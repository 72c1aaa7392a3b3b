// Installing packages into gallery folders, alias links and removal, hostile input included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "GalleryStore.h"
#include "LocalSite.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

class GalleryStoreTest : public ::testing::Test {
protected:
    std::string Package(const std::string& bytes) {
        const std::string path = m_site.Root() + "/package" + std::to_string(++m_packages);
        WriteWholeFile(path, bytes);
        return path;
    }
    Result<std::string> Install(const std::string& bytes, const std::string& alias = "", const std::string& title = "") {
        return m_store.InstallGallery(Package(bytes), alias, title);
    }
    bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(m_site.Htdocs() + name)); }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    CLocalSite m_site;
    CGalleryStore m_store{m_site.Htdocs(), "index.html"};
    int m_packages = 0;
};

TEST_F(GalleryStoreTest, FoldersAndFilesOfThePackage) {
    const mode_t oldMask = ::umask(077);
    const auto installed = Install(CPackageBytes().Folder("p\\").File("p\\00.jpg", "jpeg").File("empty", "").Bytes());
    ::umask(oldMask);
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    EXPECT_EQ(installed.value(), "GAL1");
    EXPECT_EQ(Mode(m_site.Htdocs() + "GAL1"), 0755u);
    EXPECT_EQ(Mode(m_site.Htdocs() + "GAL1/p"), 0755u);
    EXPECT_EQ(Mode(m_site.Htdocs() + "GAL1/p/00.jpg"), 0600u) << "files follow the file-creation mask";
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/p/00.jpg"), "jpeg");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/empty"), "");
}

TEST_F(GalleryStoreTest, NumbersAreTheLowestFreeOnesAndComeBackAfterARemoval) {
    for (const char* expected : {"GAL1", "GAL2", "GAL3"}) EXPECT_EQ(Install("").value(), expected);
    ASSERT_TRUE(m_store.RemoveGallery("GAL2").ok());
    EXPECT_EQ(Install(CPackageBytes().File("new", "n").Bytes()).value(), "GAL2");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL2/new"), "n");
    WriteWholeFile(m_site.Htdocs() + "GAL4", "a file in the way");
    EXPECT_EQ(Install("").value(), "GAL5");
}

TEST_F(GalleryStoreTest, TheTitleIsKeptForTheIndex) {
    ASSERT_TRUE(Install("", "", "Trip to Åland").ok());
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/title"), "Trip to Åland");
}

TEST_F(GalleryStoreTest, BrokenAndHostilePackagesLeaveNothing) {
    const std::string le5("\x05\x00\x00\x00", 4);
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"parent reference", CPackageBytes().File("..\\evil", "x").Bytes()},
        {"parent reference inside", CPackageBytes().Folder("p\\").File("p\\..\\..\\evil", "x").Bytes()},
        {"absolute name", CPackageBytes().File("\\tmp\\evil", "x").Bytes()},
        {"slash in a name", CPackageBytes().File("../evil", "x").Bytes()},
        {"dot component", CPackageBytes().File(".\\evil", "x").Bytes()},
        {"empty name", CPackageBytes().File("", "x").Bytes()},
        {"ends inside a file's data", CPackageBytes().File("a", "x").Raw(le5 + "b.jpg" + le5 + "12").Bytes()},
        {"name longer than the rest", CPackageBytes().File("a", "x").Raw(std::string("\xff\x00\x00\x00", 4) + "ab").Bytes()},
        {"a file where a folder goes", CPackageBytes().File("p", "x").File("p\\00.jpg", "y").Bytes()},
    };
    const auto before = m_site.Config().Value("HTDOCS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto installed = Install(CPackageBytes().File("index.html", "first").Bytes() + c.bytes);
        EXPECT_FALSE(installed.ok());
        EXPECT_FALSE(Exists("GAL1"));
        EXPECT_FALSE(fs::exists(m_site.Root() + "/htdocs/evil"));
        EXPECT_FALSE(fs::exists(m_site.Root() + "/evil"));
        EXPECT_FALSE(fs::exists("/tmp/evil"));
    }
}

TEST_F(GalleryStoreTest, Aliases) {
    WriteWholeFile(m_site.Htdocs() + "taken", "someone else's");
    const struct {
        const char* alias;
        bool linked;
    } cases[] = {
        {"trip", true},         {"GALLERY", true},    {"x", false},          {"", false},
        {"taken", false},       {"../evil", false},   {"a/b", false},        {"..", false},
        {".hidden", false},     {"GAL7", false},      {"GAL01", false},      {"index.html", false},
        {"templates", false},   {"gallery", false},   {"gallery.dat", false}, {"/tmp/evil", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        const auto installed = Install("", c.alias);
        ASSERT_TRUE(installed.ok());
        const std::string gallery = m_site.Htdocs() + installed.value();
        if (c.linked) {
            EXPECT_EQ(fs::read_symlink(m_site.Htdocs() + c.alias), installed.value());
            EXPECT_EQ(ReadWholeFile(gallery + "/alias"), m_site.Htdocs() + c.alias);
        } else {
            EXPECT_FALSE(fs::exists(gallery + "/alias"));
        }
    }
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "taken"), "someone else's");
    EXPECT_FALSE(fs::exists(m_site.Root() + "/htdocs/evil"));
    EXPECT_FALSE(fs::exists("/tmp/evil"));
}

TEST_F(GalleryStoreTest, RemovalTakesTheGalleryAndOnlyItsOwnLinks) {
    ASSERT_EQ(Install("", "trip").value(), "GAL1");
    ASSERT_EQ(Install("").value(), "GAL2");
    fs::create_symlink("GAL2", m_site.Htdocs() + "other");
    ASSERT_TRUE(m_store.RemoveGallery("GAL1").ok());
    EXPECT_FALSE(Exists("GAL1"));
    EXPECT_FALSE(Exists("trip"));
    EXPECT_TRUE(Exists("other"));
    ASSERT_TRUE(m_store.RemoveGallery("GAL2").ok());
    EXPECT_FALSE(Exists("other"));
}

TEST_F(GalleryStoreTest, AnAliasFileFromThePackageIsNeverFollowed) {
    WriteWholeFile(m_site.Root() + "/conf/keep", "keep");
    const auto installed = Install(CPackageBytes().File("alias", m_site.Root() + "/conf/keep").Bytes());
    ASSERT_TRUE(installed.ok());
    ASSERT_TRUE(m_store.RemoveGallery("GAL1").ok());
    EXPECT_EQ(ReadWholeFile(m_site.Root() + "/conf/keep"), "keep");
}

TEST_F(GalleryStoreTest, RemovalOfAnythingButAGalleryFolderIsRefused) {
    ASSERT_TRUE(Install("", "trip").ok());
    fs::create_directories(m_site.Root() + "/htdocs/GAL9");
    fs::create_directory_symlink("../", m_site.Htdocs() + "GAL8");
    WriteWholeFile(m_site.Htdocs() + "GAL7", "file");
    const char* dirs[] = {"", "..", "../conf", "GAL1/..", "GAL1/", "/", "trip", "templates", "index.html",
                          "GAL01", "GAL", "GAL8", "GAL7", "GAL9", "../GAL9", "GAL1\n", "%2e%2e"};
    for (const char* dir : dirs) {
        SCOPED_TRACE(dir);
        EXPECT_FALSE(m_store.RemoveGallery(dir).ok());
    }
    EXPECT_TRUE(Exists("GAL1"));
    EXPECT_TRUE(Exists("trip"));
    EXPECT_TRUE(Exists("GAL8"));
    EXPECT_TRUE(Exists("GAL7"));
    EXPECT_TRUE(fs::exists(m_site.Root() + "/htdocs/GAL9"));
    EXPECT_TRUE(Exists("templates/index.html"));
}

TEST(GalleryFolderNameTest, Names) {
    const struct {
        const char* name;
        bool gallery;
    } cases[] = {{"GAL1", true}, {"GAL27", true}, {"GAL0", false}, {"GAL01", false}, {"GAL", false},
                 {"gal1", false}, {"GAL1a", false}, {"GAL-1", false}, {"GAL99999999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsGalleryFolderName(c.name), c.gallery);
    }
}

}  // namespace
