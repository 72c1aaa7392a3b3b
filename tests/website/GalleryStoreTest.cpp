// Installing packages into gallery folders, alias links and removal, hostile input included.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "GalleryStore.h"
#include "LocalSite.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

class GalleryStoreTest : public ::testing::Test {
protected:
    // Each package goes to a fresh numbered path, package1 first, so no install reuses an earlier
    // package's file.
    std::string Package(const std::string& bytes) {
        const std::string path = m_site.Root() + "/package" + std::to_string(++m_packages);
        WriteWholeFile(path, bytes);
        return path;
    }
    Result<std::string> Install(const std::string& bytes, const std::string& alias = "",
                                const std::string& title = "") {
        return m_store.InstallGallery(Package(bytes), alias, title);
    }
    bool Exists(const std::string& name) const {
        return fs::exists(fs::symlink_status(m_site.Htdocs() + name));
    }
    // lstat reports a link's own mode rather than its target's, and 07777 keeps the permission,
    // setuid, setgid and sticky bits.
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
    // With the mask at 077, folders still come out 0755 while files take the mask; the mask is put
    // back right after the install so the rest of the process is not affected.
    const mode_t oldMask = ::umask(077);
    // The empty file checks that a zero-length entry is written as an empty file.
    const auto installed =
        Install(CPackageBytes().Folder("p\\").File("p\\00.jpg", "jpeg").File("empty", "").Bytes());
    ::umask(oldMask);
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    EXPECT_EQ(installed.value(), "GAL1");
    EXPECT_EQ(Mode(m_site.Htdocs() + "GAL1"), 0755u);
    EXPECT_EQ(Mode(m_site.Htdocs() + "GAL1/p"), 0755u);
    EXPECT_EQ(Mode(m_site.Htdocs() + "GAL1/p/00.jpg"), 0600u)
        << "files follow the file-creation mask";
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/p/00.jpg"), "jpeg");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/empty"), "");
}

TEST_F(GalleryStoreTest, NumbersAreTheLowestFreeOnesAndComeBackAfterARemoval) {
    // An empty package still installs and takes the next number.
    for (const char* expected : {"GAL1", "GAL2", "GAL3"}) EXPECT_EQ(Install("").value(), expected);
    ASSERT_TRUE(m_store.RemoveGallery("GAL2").ok());
    // The number freed by removing GAL2 is handed out again before any higher one.
    EXPECT_EQ(Install(CPackageBytes().File("new", "n").Bytes()).value(), "GAL2");
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL2/new"), "n");
    WriteWholeFile(m_site.Htdocs() + "GAL4", "a file in the way");
    // A plain file named GAL4 makes that number taken, so the next is GAL5.
    EXPECT_EQ(Install("").value(), "GAL5");
}

TEST_F(GalleryStoreTest, TheTitleIsKeptForTheIndex) {
    ASSERT_TRUE(Install("", "", "Trip to Åland").ok());
    // The title is stored in the gallery's title file exactly as given, non-ASCII characters
    // included.
    EXPECT_EQ(ReadWholeFile(m_site.Htdocs() + "GAL1/title"), "Trip to Åland");
}

TEST_F(GalleryStoreTest, BrokenAndHostilePackagesLeaveNothing) {
    const std::string le5("\x05\x00\x00\x00", 4);
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"parent reference", CPackageBytes().File("..\\evil", "x").Bytes()},
        {"parent reference inside",
         CPackageBytes().Folder("p\\").File("p\\..\\..\\evil", "x").Bytes()},
        {"absolute name", CPackageBytes().File("\\tmp\\evil", "x").Bytes()},
        {"slash in a name", CPackageBytes().File("../evil", "x").Bytes()},
        {"dot component", CPackageBytes().File(".\\evil", "x").Bytes()},
        {"empty name", CPackageBytes().File("", "x").Bytes()},
        {"ends inside a file's data",
         CPackageBytes().File("a", "x").Raw(le5 + "b.jpg" + le5 + "12").Bytes()},
        {"name longer than the rest",
         CPackageBytes().File("a", "x").Raw(std::string("\xff\x00\x00\x00", 4) + "ab").Bytes()},
        {"a file where a folder goes",
         CPackageBytes().File("p", "x").File("p\\00.jpg", "y").Bytes()},
    };
    const auto before = m_site.Config().Value("HTDOCS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Every hostile part follows a valid index.html entry, so the failure comes after
        // something was already unpacked and the listing below shows it was cleared away.
        const auto installed =
            Install(CPackageBytes().File("index.html", "first").Bytes() + c.bytes);
        EXPECT_FALSE(installed.ok());
        EXPECT_FALSE(Exists("GAL1"));
        // After a failed install only the templates entry may remain in HTDOCS, neither a gallery
        // folder nor a work folder.
        for (const auto& entry : fs::directory_iterator(m_site.Htdocs())) {
            EXPECT_EQ(entry.path().filename(), "templates") << "nothing unpacked stays behind";
        }
        // The places the hostile names would reach outside HTDOCS are checked as well.
        EXPECT_FALSE(fs::exists(m_site.Root() + "/htdocs/evil"));
        EXPECT_FALSE(fs::exists(m_site.Root() + "/evil"));
        EXPECT_FALSE(fs::exists("/tmp/evil"));
    }
}

TEST_F(GalleryStoreTest, Aliases) {
    WriteWholeFile(m_site.Htdocs() + "taken", "someone else's");
    // Accepted are aliases such as lower-case "gallery" and "gallery.dat"; refused are
    // GAL-and-digits names, the index page, the templates folder, names starting with a dot,
    // anything with a slash or parent reference, a one-letter name and a name already in use.
    const struct {
        const char* alias;
        bool linked;
    } cases[] = {
        {"trip", true},       {"GALLERY", true},       {"x", false},
        {"", false},          {"taken", false},        {"../evil", false},
        {"a/b", false},       {"..", false},           {".hidden", false},
        {"GAL7", false},      {"GAL01", false},        {"index.html", false},
        {"templates", false}, {"gallery", true},       {"gallery.dat", true},
        {"/tmp/evil", false}, {".install.abc", false}, {".gallery.0123456789abcdef", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        // Each pass installs a new gallery, so every alias is tried against a fresh one.
        const auto installed = Install("", c.alias);
        ASSERT_TRUE(installed.ok());
        const std::string gallery = m_site.Htdocs() + installed.value();
        if (c.linked) {
            // The link is relative, holding just the gallery's name, while the alias file holds
            // the link's full path.
            EXPECT_EQ(fs::read_symlink(m_site.Htdocs() + c.alias), installed.value());
            EXPECT_EQ(ReadWholeFile(gallery + "/alias"), m_site.Htdocs() + c.alias);
        } else {
            // A refused alias still lets the install succeed, only without an alias file.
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
    // Removing GAL1 takes its alias link trip and leaves "other", which points at GAL2.
    ASSERT_TRUE(m_store.RemoveGallery("GAL1").ok());
    EXPECT_FALSE(Exists("GAL1"));
    EXPECT_FALSE(Exists("trip"));
    EXPECT_TRUE(Exists("other"));
    // Once GAL2 is removed, "other" is left dangling; Exists still sees it because symlink_status
    // does not follow links.
    ASSERT_TRUE(m_store.RemoveGallery("GAL2").ok());
    EXPECT_FALSE(Exists("GAL2"));
    EXPECT_TRUE(Exists("other")) << "a link the site owner made is the owner's to remove";
}

TEST_F(GalleryStoreTest, AnAliasFileFromThePackageIsNeverFollowed) {
    WriteWholeFile(m_site.Root() + "/conf/keep", "keep");
    // The package's alias entry names a file outside HTDOCS; removal must not treat it as a link
    // to delete.
    const auto installed =
        Install(CPackageBytes().File("alias", m_site.Root() + "/conf/keep").Bytes());
    ASSERT_TRUE(installed.ok());
    ASSERT_TRUE(m_store.RemoveGallery("GAL1").ok());
    EXPECT_EQ(ReadWholeFile(m_site.Root() + "/conf/keep"), "keep");
}

TEST_F(GalleryStoreTest, RemovalOfAnythingButAGalleryFolderIsRefused) {
    ASSERT_TRUE(Install("", "trip").ok());
    fs::create_directories(m_site.Root() + "/htdocs/GAL9");
    fs::create_directory_symlink("../", m_site.Htdocs() + "GAL8");
    WriteWholeFile(m_site.Htdocs() + "GAL7", "file");
    // Only the exact name of a real gallery folder is accepted: relative and absolute paths, a
    // trailing slash or newline, an alias link, a link or file named like a gallery, and names
    // that are no gallery name are all refused.
    const char* dirs[] = {"",     "..",        "../conf",    "GAL1/..", "GAL1/", "/",
                          "trip", "templates", "index.html", "GAL01",   "GAL",   "GAL8",
                          "GAL7", "GAL9",      "../GAL9",    "GAL1\n",  "%2e%2e"};
    for (const char* dir : dirs) {
        SCOPED_TRACE(dir);
        EXPECT_FALSE(m_store.RemoveGallery(dir).ok());
    }
    // None of the refused calls touched the gallery, its link, the decoys or the templates page.
    EXPECT_TRUE(Exists("GAL1"));
    EXPECT_TRUE(Exists("trip"));
    EXPECT_TRUE(Exists("GAL8"));
    EXPECT_TRUE(Exists("GAL7"));
    EXPECT_TRUE(fs::exists(m_site.Root() + "/htdocs/GAL9"));
    EXPECT_TRUE(Exists("templates/index.html"));
}

/// The path of a chain of `depth` folders named "d" below `root`, walked one level at a time (a
/// recursive directory iterator would hold a descriptor per level).
bool HasDeepFile(const std::string& root, int depth, const std::string& name,
                 const std::string& content) {
    // Each level's child is opened before the parent is closed, so at most two descriptors are
    // open at once; O_NOFOLLOW makes a link in place of a "d" folder end the walk.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth && fd >= 0; ++level) {
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return false;
    const int file = ::openat(fd, name.c_str(), O_RDONLY);
    ::close(fd);
    if (file < 0) return false;
    char buffer[64] = {};
    const ssize_t got = ::read(file, buffer, sizeof buffer);
    ::close(file);
    // At most 64 bytes are read, enough for the short contents compared.
    return got >= 0 && std::string(buffer, static_cast<size_t>(got)) == content;
}

/// Lowers the limit of open files of this process while it lives.
class CFewDescriptors {
public:
    // Only the soft limit is lowered and the hard limit left as it was, so the destructor can
    // raise the soft limit back without privilege.
    explicit CFewDescriptors(rlim_t limit) {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~CFewDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    struct rlimit m_saved {};
};

TEST_F(GalleryStoreTest, APackageAsDeepAsNamesGoInstallsAndGoesAgainWithFewDescriptors) {
    // 2047 folders: the longest name an entry may have (4096 bytes) reaches no deeper.
    constexpr int kDepth = 2047;
    std::string deep;
    CPackageBytes bytes;
    bytes.File("index.html", "top");
    for (int level = 0; level < kDepth; ++level) {
        deep += "d\\";
        bytes.Folder(deep);
    }
    const std::string package = bytes.File(deep + "x", "bottom").Bytes();
    // The limit of 64 holds to the end of the test, over the install, the check and the removal,
    // so neither install nor removal can keep a descriptor per level.
    const CFewDescriptors few(64);
    const auto installed = Install(package);
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    EXPECT_TRUE(HasDeepFile(m_site.Htdocs() + "GAL1", kDepth, "x", "bottom"));
    struct stat st {};
    // Three levels down the folder has 0755 too, so inner folders get the same mode as the top.
    ASSERT_EQ(::stat((m_site.Htdocs() + "GAL1/d/d/d").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    const Status removed = m_store.RemoveGallery("GAL1");
    EXPECT_TRUE(removed.ok()) << removed.error().message;
    EXPECT_FALSE(Exists("GAL1"));
    // Work folders start with a dot; none may remain once removal succeeds.
    for (const auto& entry : fs::directory_iterator(m_site.Htdocs())) {
        EXPECT_NE(entry.path().filename().string().front(), '.')
            << "nothing hidden left: " << entry.path();
    }
}

TEST_F(GalleryStoreTest, ARemovalThatCannotDeleteEverythingSaysSo) {
    ASSERT_EQ(
        Install(CPackageBytes().Folder("p\\").File("p\\00.jpg", "jpeg").Bytes(), "trip").value(),
        "GAL1");
    const std::string stuck = m_site.Htdocs() + "GAL1/p/00.jpg";
    // The immutable flag stops root as well; a file system without it cannot run this test.
    if (std::system(("chattr +i '" + stuck + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no chattr +i here";
    const Status removed = m_store.RemoveGallery("GAL1");
    // The removal reports failure yet still takes the gallery and its alias link off the site.
    EXPECT_FALSE(removed.ok());
    EXPECT_FALSE(Exists("GAL1")) << "the gallery has left the site";
    EXPECT_FALSE(Exists("trip"));
    // A later request takes what is left once it can go.
    std::vector<CWorkFolder> leftovers = m_store.ClaimLeftovers();
    // The stuck gallery becomes exactly one leftover under a hidden name.
    ASSERT_EQ(leftovers.size(), 1u);
    const std::string hidden = m_site.Htdocs() + leftovers.front().name;
    std::system(("chattr -i '" + hidden + "/p/00.jpg'").c_str());
    // With the flag cleared, Delete removes the whole leftover folder.
    EXPECT_TRUE(m_store.Delete(std::move(leftovers.front())).ok());
    EXPECT_FALSE(fs::exists(hidden));
}

TEST_F(GalleryStoreTest, LeftoversOfEndedRequestsAreClaimedAndTheLiveOnesStay) {
    // live is kept to the end of the test, standing for a request still at work.
    Result<CWorkFolder> live = m_store.CreateWorkFolder();
    ASSERT_TRUE(live.ok());
    // Folders with the .install. and .remove. prefixes stand for requests that ended without
    // cleaning up.
    fs::create_directories(m_site.Htdocs() + ".install.killed/p");
    fs::create_directories(m_site.Htdocs() + ".remove.killed/p");
    std::vector<CWorkFolder> leftovers = m_store.ClaimLeftovers();
    std::set<std::string> names;
    for (const CWorkFolder& leftover : leftovers) names.insert(leftover.name);
    EXPECT_EQ(names, (std::set<std::string>{".install.killed", ".remove.killed"}));
    for (CWorkFolder& leftover : leftovers) EXPECT_TRUE(m_store.Delete(std::move(leftover)).ok());
    // The live work folder survives both the claim and the deletes.
    EXPECT_TRUE(fs::is_directory(m_site.Htdocs() + live.value().name));
    EXPECT_FALSE(Exists(".install.killed"));
    EXPECT_TRUE(m_store.ClaimLeftovers().empty())
        << "the live work folder is locked by its request";
}

TEST(GalleryFolderNameTest, Names) {
    // GAL must be followed by a number of at least 1 with no leading zero; lower case, extra
    // characters, a sign and an eleven-digit number are all refused.
    const struct {
        const char* name;
        bool gallery;
    } cases[] = {{"GAL1", true},   {"GAL27", true},  {"GAL0", false},
                 {"GAL01", false}, {"GAL", false},   {"gal1", false},
                 {"GAL1a", false}, {"GAL-1", false}, {"GAL99999999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsGalleryFolderName(c.name), c.gallery);
    }
}

}  // namespace
