// Unpacking: the round trip of a tree, and archives that try to write outside the target.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "ByteSource.h"
#include "PayloadArchiveWriter.h"
#include "PayloadUnpacker.h"
#include "PayloadBytes.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Every regular file below `root`, by relative path, with its bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
    // A folder is recorded as "<folder>" so that empty folders count too. Comparing two maps then
    // compares whole trees, paths and contents.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        files[relative] = entry.is_directory() ? "<folder>" : ReadWholeFile(entry.path().string());
    }
    return files;
}

}  // namespace

TEST(PayloadUnpacker, RoundTripsATreeThroughAPackage) {
    TempFolder tmp;
    WriteWholeFile(tmp / "src/index.html", "<html>");
    // A 300000-byte file sits next to small ones, with an empty folder and a name containing a
    // space, so the round trip covers each of these.
    WriteWholeFile(tmp / "src/p/00.jpg", std::string(300000, '\x7f'));
    WriteWholeFile(tmp / "src/blue left/a/style.css", "body{}");
    fs::create_directories(tmp / "src/empty");
    ASSERT_TRUE(PackFolder(tmp / "src/", "", tmp / "src.pkg").ok());
    fs::create_directories(tmp / "dst");
    auto source = CFileByteSource::Open(tmp / "src.pkg");
    ASSERT_TRUE(source.ok());
    std::vector<std::string> seen;
    UnpackOptions options;
    // beforeEntry receives each header with its destination path. Returning OkStatus lets the
    // entry be unpacked.
    options.beforeEntry = [&](const PayloadEntryHeader&, const std::string& path) {
        seen.push_back(path);
        return OkStatus();
    };
    ASSERT_TRUE(UnpackPayloadArchive(*source.value(), tmp / "dst", options).ok());
    EXPECT_EQ(Tree(tmp / "src"), Tree(tmp / "dst"));
    ASSERT_FALSE(seen.empty());
    // In sorted order "blue left" comes before the other names, so its folder is the first entry.
    // The path given to the callback ends in '/'.
    EXPECT_EQ(seen.front(), tmp / "dst/blue left/");
}

TEST(PayloadUnpacker, NothingLandsOutsideTheTarget) {
    const struct {
        const char* what;
        std::string archive;
    } cases[] = {
        {"dot-dot", FileEntry("..\\escaped", "x")},
        {"absolute", FileEntry("\\tmp\\escaped", "x")},
        {"link to outside as folder", FileEntry("link\\escaped", "x")},
        {"link as file", FileEntry("link", "x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        fs::create_directories(tmp / "dst");
        fs::create_directories(tmp / "outside");
        // dst/link points at `outside`, so an entry that went through the link would land outside
        // the target.
        fs::create_directory_symlink(tmp / "outside", tmp / "dst/link");
        CMemoryByteSource source(c.archive);
        EXPECT_FALSE(UnpackPayloadArchive(source, tmp / "dst").ok());
        // Each archive must fail, and both the linked folder and the folder above dst must stay
        // free of the entry.
        EXPECT_TRUE(fs::is_empty(tmp / "outside"));
        EXPECT_FALSE(fs::exists(tmp / "escaped"));
    }
}

TEST(PayloadUnpacker, TruncatedArchiveFailsAfterTheWholeEntries) {
    TempFolder tmp;
    fs::create_directories(tmp / "dst");
    const std::string archive = FileEntry("a", "1") + FileEntry("b", "2222");
    // Two bytes are cut from the end, inside the data of the second entry.
    CMemoryByteSource source(std::string_view(archive).substr(0, archive.size() - 2));
    const Status unpacked = UnpackPayloadArchive(source, tmp / "dst");
    ASSERT_FALSE(unpacked.ok());
    EXPECT_EQ(unpacked.error().code, ErrorCode::kDataLoss);
    // The failure is kDataLoss, and the first entry, complete before the cut, stays on disk.
    EXPECT_EQ(ReadWholeFile(tmp / "dst/a"), "1");
}

TEST(PayloadUnpacker, EntriesGoWhereTheyBelongInAnyOrderAndDepth) {
    // Each folder before its contents, one folder at a time down to the deepest the names allow,
    // then entries that jump back up and across, which the kept folder must not misplace.
    std::string archive;
    std::string deep;
    for (int level = 0; level < 1000; ++level) {
        deep += "d\\";
        archive += FolderEntry(deep);
    }
    archive += FileEntry(deep + "bottom", "b") + FileEntry("top", "t") + FolderEntry("dd\\") +
               FileEntry("dd\\x", "x") + FileEntry("d\\d\\mid", "m") + FileEntry("d\\dx", "dx");
    TempFolder tmp;
    fs::create_directories(tmp / "dst");
    // A mask of 077 would strip group and other bits from new folders. The test checks that
    // exactFolderMode still gives 0755.
    const mode_t oldMask = ::umask(077);
    UnpackOptions options;
    options.exactFolderMode = true;
    CMemoryByteSource source(archive);
    const Status unpacked = UnpackPayloadArchive(source, tmp / "dst", options);
    ::umask(oldMask);
    ASSERT_TRUE(unpacked.ok()) << unpacked.error().message;
    EXPECT_EQ(ReadWholeFile(tmp / "dst/top"), "t");
    EXPECT_EQ(ReadWholeFile(tmp / "dst/dd/x"), "x");
    EXPECT_EQ(ReadWholeFile(tmp / "dst/d/d/mid"), "m");
    EXPECT_EQ(ReadWholeFile(tmp / "dst/d/dx"), "dx");
    std::string bottom = tmp / "dst/";
    // The expected path is built with the same 1000 levels as the archive names.
    for (int level = 0; level < 1000; ++level) bottom += "d/";
    EXPECT_EQ(ReadWholeFile(bottom + "bottom"), "b");
    EXPECT_EQ(fs::status(tmp / "dst/d/d").permissions(), static_cast<fs::perms>(0755)) << "exactly, mask or not";
    EXPECT_EQ(fs::status(tmp / "dst/dd").permissions(), static_cast<fs::perms>(0755));
}

TEST(PayloadUnpacker, AnEntryWhoseFolderIsMissingIsPassedOver) {
    const struct {
        const char* what;
        std::string archive;
        const char* absent;
    } cases[] = {
        {"file without its folder's entry", FileEntry("q\\00.jpg", "jpeg"), "q"},
        {"folder without its parent's entry", FolderEntry("a\\b\\"), "a"},
        {"file below a folder that was passed over",
         FolderEntry("a\\b\\") + FileEntry("a\\b\\c", "x"), "a"},
        {"file in a missing folder below an existing one",
         FolderEntry("p\\") + FileEntry("p\\q\\r", "x"), "p/q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        fs::create_directories(tmp / "dst");
        // Each case is followed by a valid entry, which must still unpack. A missing parent makes
        // its entry be passed over, not stop the whole unpack.
        const std::string archive = c.archive + FileEntry("after", "next");
        CMemoryByteSource source(archive);
        const Status unpacked = UnpackPayloadArchive(source, tmp / "dst");
        ASSERT_TRUE(unpacked.ok()) << unpacked.error().message;
        EXPECT_FALSE(fs::exists(tmp / (std::string("dst/") + c.absent)));
        EXPECT_EQ(ReadWholeFile(tmp / "dst/after"), "next") << "the entries after it unpack";
    }
}
