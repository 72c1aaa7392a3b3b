// The gallery package: its path beside the folder and its writing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "GalleryPackage.h"
#include "PayloadArchiveReader.h"
#include "TestFiles.h"

// The package path is the folder's path without its trailing '/', plus ".pkg", so the package lies
// in the parent folder. A relative folder gives a relative path.
TEST(GalleryPackageTest, ThePackageLiesBesideTheFolder) {
    struct Case {
        const char* folder;
        const char* package;
    };
    const Case cases[] = {
        {"/home/a/ToWeb/", "/home/a/ToWeb.pkg"},
        {"/home/a/ToWeb", "/home/a/ToWeb.pkg"},
        {"/ToWeb/", "/ToWeb.pkg"},
        {"ToWeb/", "ToWeb.pkg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Result<std::string> path = GalleryPackagePath(c.folder);
        ASSERT_TRUE(path.ok());
        EXPECT_EQ(path.value(), c.package);
    }
    // "/" and "" leave no folder name to build the package name from, so both fail.
    EXPECT_FALSE(GalleryPackagePath("/").ok());
    EXPECT_FALSE(GalleryPackagePath("").ok());
}

TEST(GalleryPackageTest, AnOlderPackageIsReplacedAndTheSameFolderGivesTheSameBytes) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb/index.html", "abc");
    WriteWholeFile(folder / "ToWeb/p/00.jpg", "");
    const std::string package = folder / "ToWeb.pkg";
    // The file already at the package path must be replaced, not added to.
    WriteWholeFile(package, "an older package");
    Result<int64_t> size = WriteGalleryPackage(folder / "ToWeb/", package);
    ASSERT_TRUE(size.ok()) << size.error().message;
    // 47 is the returned byte count for these two files, one of them empty. The written bytes must
    // equal the stored reference file.
    EXPECT_EQ(size.value(), 47);
    const std::string first = ReadWholeFile(package);
    EXPECT_EQ(first, ReadWholeFile(std::string(ALBAVISTA_TEST_DATA) + "/worked-example.pkg"));
    // Writing again over the new package gives the same bytes, so the output depends only on the
    // folder's contents.
    ASSERT_TRUE(WriteGalleryPackage(folder / "ToWeb/", package).ok());
    EXPECT_EQ(ReadWholeFile(package), first);
}

TEST(GalleryPackageTest, AnEmptyFolderGivesAnEmptyPackage) {
    TempFolder folder;
    ::mkdir((folder / "ToWeb").c_str(), 0755);
    Result<int64_t> size = WriteGalleryPackage(folder / "ToWeb/", folder / "ToWeb.pkg");
    ASSERT_TRUE(size.ok());
    // An empty folder gives a package of zero bytes and no failure.
    EXPECT_EQ(size.value(), 0);
}

TEST(GalleryPackageTest, AFailedPackingLeavesNoPackage) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb/index.html", "abc");
    // A backslash cannot be stored in a package name.
    WriteWholeFile(folder / "ToWeb/p/a\\b.jpg", "x");
    Result<int64_t> size = WriteGalleryPackage(folder / "ToWeb/", folder / "ToWeb.pkg");
    ASSERT_FALSE(size.ok());
    EXPECT_NE(size.error().message.find("backslash"), std::string::npos) << size.error().message;
    struct stat st {};
    // After the failure, no package file exists at the path.
    EXPECT_NE(::stat((folder / "ToWeb.pkg").c_str(), &st), 0);
}

TEST(GalleryPackageTest, AMissingFolderFails) {
    TempFolder folder;
    EXPECT_FALSE(WriteGalleryPackage(folder / "ToWeb/", folder / "ToWeb.pkg").ok());
}

TEST(GalleryPackageTest, AnOlderPackageThatCannotBeDeletedIsNotAppendedTo) {
    // root can delete from a read-only folder, so the case cannot be set up for it.
    if (::geteuid() == 0) GTEST_SKIP() << "root deletes from a read-only folder";
    TempFolder folder;
    WriteWholeFile(folder / "out/ToWeb/index.html", "abc");
    const std::string package = folder / "out/ToWeb.pkg";
    WriteWholeFile(package, "an older package");
    // With the parent folder at 0555, the older package cannot be deleted.
    ASSERT_EQ(::chmod((folder / "out").c_str(), 0555), 0);
    Result<int64_t> size = WriteGalleryPackage(folder / "out/ToWeb/", package);
    ::chmod((folder / "out").c_str(), 0755);
    ASSERT_FALSE(size.ok());
    EXPECT_NE(size.error().message.find("older package"), std::string::npos)
        << size.error().message;
    // The older package keeps its bytes unchanged.
    EXPECT_EQ(ReadWholeFile(package), "an older package");
}
