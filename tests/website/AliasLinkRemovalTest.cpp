// Removing a gallery takes the alias link its installation made, and no other link or entry.
#include <gtest/gtest.h>

#include <filesystem>

#include "GalleryStore.h"
#include "LocalSite.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

class AliasLinkRemovalTest : public ::testing::Test {
protected:
    // Every install rewrites the same package file under the site root and passes an empty title.
    Result<std::string> Install(const std::string& bytes, const std::string& alias) {
        const std::string path = m_site.Root() + "/package";
        WriteWholeFile(path, bytes);
        return m_store.InstallGallery(path, alias, "");
    }
    // symlink_status does not follow the entry, so a link whose target was removed still counts as
    // existing.
    bool Exists(const std::string& name) const {
        return fs::exists(fs::symlink_status(m_site.Htdocs() + name));
    }

    CLocalSite m_site;
    // Declared after m_site, so the site is already built when its Htdocs() path is handed to the
    // store.
    CGalleryStore m_store{m_site.Htdocs(), "index.html"};
};

TEST_F(AliasLinkRemovalTest, TheSiteOwnersOwnLinksToTheGalleryStay) {
    ASSERT_EQ(Install(SampleGalleryPackage("trip"), "trip").value(), "GAL1");
    // Links of the owner's own, one of them in just the form the installation makes.
    fs::create_symlink("GAL1", m_site.Htdocs() + "latest");
    fs::create_symlink(m_site.Htdocs() + "GAL1", m_site.Htdocs() + "absolute");
    // Only the link named in the gallery's alias file is taken, so "latest", though in the same
    // relative form, and "absolute" both remain.
    ASSERT_TRUE(m_store.RemoveGallery("GAL1").ok());
    EXPECT_FALSE(Exists("GAL1"));
    EXPECT_FALSE(Exists("trip"));
    EXPECT_TRUE(Exists("latest"));
    EXPECT_TRUE(Exists("absolute"));
}

TEST_F(AliasLinkRemovalTest, OnlyALinkToTheGalleryThatItsAliasFileNamesGoes) {
    // Galleries as earlier versions left them: an alias file and whatever it names.
    const std::string htdocs = m_site.Htdocs();
    // Each case writes its own alias file into GAL1 and builds the entry it names; removed tells
    // whether that entry must go. The last three point the alias file below, at or above HTDOCS
    // and check an entry that must survive.
    const struct {
        const char* what;
        std::string aliasFile;
        std::function<void()> make;
        const char* entry;
        bool removed;
    } cases[] = {
        {"relative link", htdocs + "old", [&] { fs::create_symlink("GAL1", htdocs + "old"); },
         "old", true},
        {"absolute link", htdocs + "old",
         [&] { fs::create_symlink(htdocs + "GAL1", htdocs + "old"); }, "old", true},
        {"link named under the relative HTDOCS of the shipped configuration",
         "../htdocs/photos/old", [&] { fs::create_symlink("GAL1/", htdocs + "old"); }, "old", true},
        {"link to another gallery", htdocs + "old",
         [&] { fs::create_symlink("GAL2", htdocs + "old"); }, "old", false},
        {"link that leads nowhere", htdocs + "old",
         [&] { fs::create_symlink("GAL9", htdocs + "old"); }, "old", false},
        {"a file", htdocs + "old", [&] { WriteWholeFile(htdocs + "old", "notes"); }, "old", false},
        {"the index page", htdocs + "index.html",
         [&] { WriteWholeFile(htdocs + "index.html", "index"); }, "index.html", false},
        {"the templates folder", htdocs + "templates", [] {}, "templates", false},
        {"another gallery", htdocs + "GAL2", [] {}, "GAL2", false},
        {"a path below HTDOCS", htdocs + "templates/index.html", [] {}, "templates/index.html",
         false},
        {"HTDOCS itself", htdocs, [] {}, "templates", false},
        {"a path above HTDOCS", htdocs + "..", [] {}, "templates", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Recreated every pass because the previous pass's removal took GAL1; create_directories
        // does nothing when GAL2 already exists.
        fs::create_directories(htdocs + "GAL1");
        fs::create_directories(htdocs + "GAL2");
        WriteWholeFile(htdocs + "GAL1/alias", c.aliasFile);
        c.make();
        ASSERT_TRUE(m_store.RemoveGallery("GAL1").ok());
        EXPECT_FALSE(Exists("GAL1"));
        EXPECT_EQ(Exists(c.entry), !c.removed);
        // Whatever the alias file says, the other gallery and the templates page survive.
        EXPECT_TRUE(Exists("GAL2"));
        EXPECT_TRUE(Exists("templates/index.html"));
        // Clears "old" for the next case; fs::remove returns false rather than failing when a case
        // never made it or the removal already took it.
        fs::remove(htdocs + "old");
    }
}

TEST_F(AliasLinkRemovalTest, AnAliasFileOrFolderInThePackageNamesNoLink) {
    const std::string htdocs = m_site.Htdocs();
    // Each package carries an entry named alias, as a file or as a folder with a file in it,
    // naming "mine"; only the alias given at install decides the gallery's alias file.
    const struct {
        const char* what;
        std::string package;
        const char* alias;
    } cases[] = {
        {"file, no alias", CPackageBytes().File("alias", htdocs + "mine").Bytes(), ""},
        {"file, an alias", CPackageBytes().File("alias", htdocs + "mine").Bytes(), "trip"},
        {"folder, an alias",
         CPackageBytes().Folder("alias\\").File("alias\\x", htdocs + "mine").Bytes(), "trip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<std::string> installed = Install(c.package, c.alias);
        ASSERT_TRUE(installed.ok()) << installed.error().message;
        const std::string gallery = htdocs + installed.value();
        // A non-empty alias makes the store write its own alias file naming that link; with none,
        // the package's alias entry is not kept at all.
        if (*c.alias) {
            EXPECT_EQ(ReadWholeFile(gallery + "/alias"), htdocs + c.alias);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(gallery + "/alias")));
        }
        // The owner links the gallery under the name the package's file gave.
        fs::create_symlink(installed.value(), htdocs + "mine");
        ASSERT_TRUE(m_store.RemoveGallery(installed.value()).ok());
        // The owner's "mine" stays although the package's alias entry named it, and no "trip" link
        // remains.
        EXPECT_TRUE(Exists("mine"));
        EXPECT_FALSE(Exists("trip"));
        // Removed so the next case can make the link again.
        fs::remove(htdocs + "mine");
    }
}

}  // namespace
