// File and folder utilities on real temporary folders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "FileUtils.h"
#include "TestFiles.h"
#include "Utf16.h"

namespace fs = std::filesystem;

// A zero-byte file reports 0, while a folder, a missing path and a FIFO all report -1, so 0 cannot
// be taken as a sign of failure.
TEST(FileUtils, GetFileSize64IsMinusOneForAnythingButAReadableFile) {
    TempFolder tmp;
    WriteWholeFile(tmp / "empty", "");
    WriteWholeFile(tmp / "three", "abc");
    ::mkfifo((tmp / "fifo").c_str(), 0600);
    EXPECT_EQ(GetFileSize64(tmp / "empty"), 0);
    EXPECT_EQ(GetFileSize64(tmp / "three"), 3);
    EXPECT_EQ(GetFileSize64(tmp.Path()), -1);
    EXPECT_EQ(GetFileSize64(tmp / "missing"), -1);
    EXPECT_EQ(GetFileSize64(tmp / "fifo"), -1);
}

// The case table pairs a size limit with a LongerFile policy: kReadStart cuts the result to the
// limit, and kRefuse fails once the file is longer than the limit.
TEST(FileUtils, ReadRegularFileReadsWholeOrStartAndNeverWaitsOnAPipe) {
    TempFolder tmp;
    WriteWholeFile(tmp / "empty", "");
    WriteWholeFile(tmp / "five", "abcde");
    ::mkfifo((tmp / "fifo").c_str(), 0600);
    // A file whose size equals the limit passes even under kRefuse ("exactly the limit", 5 of 5).
    // One byte less (limit 4) gives kOutOfRange.
    const struct {
        const char* name;
        std::string path;
        size_t limit;
        LongerFile longer;
        std::optional<std::string> bytes;  // nothing for a failure
        // The code is read only when `bytes` is empty. For the successful cases the default `{}`
        // is never compared.
        ErrorCode code;
    } cases[] = {
        {"whole", tmp / "five", SIZE_MAX, LongerFile::kReadStart, "abcde", {}},
        {"empty", tmp / "empty", SIZE_MAX, LongerFile::kReadStart, "", {}},
        {"start", tmp / "five", 3, LongerFile::kReadStart, "abc", {}},
        {"exactly the limit", tmp / "five", 5, LongerFile::kRefuse, "abcde", {}},
        {"refused", tmp / "five", 4, LongerFile::kRefuse, std::nullopt, ErrorCode::kOutOfRange},
        {"missing", tmp / "missing", SIZE_MAX, LongerFile::kReadStart, std::nullopt,
         ErrorCode::kNotFound},
        {"folder", tmp.Path(), SIZE_MAX, LongerFile::kReadStart, std::nullopt,
         ErrorCode::kInvalidArgument},
        {"pipe", tmp / "fifo", SIZE_MAX, LongerFile::kReadStart, std::nullopt,
         ErrorCode::kInvalidArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::string> read = ReadRegularFile(c.path, c.limit, c.longer);
        // ASSERT rather than EXPECT, so that value() or error() is never called on the wrong side
        // of the Result.
        ASSERT_EQ(read.ok(), c.bytes.has_value());
        if (c.bytes) {
            EXPECT_EQ(read.value(), *c.bytes);
        } else {
            EXPECT_EQ(read.error().code, c.code);
            // Every failure message must contain the path it was about, so a caller can show the
            // message as it stands.
            EXPECT_NE(read.error().message.find(c.path), std::string::npos);
        }
    }
}

TEST(FileUtils, FolderQueries) {
    TempFolder tmp;
    WriteWholeFile(tmp / "file", "x");
    fs::create_directory_symlink(tmp.Path(), tmp / "link");
    EXPECT_TRUE(FolderExists(tmp.Path()));
    EXPECT_FALSE(FolderExists(tmp / "file"));
    EXPECT_FALSE(FolderExists(tmp / "missing"));
    // GetPathKind answers 2 for a folder, 1 for a file and 0 for a path that does not exist,
    // including one below a missing folder.
    EXPECT_EQ(GetPathKind(tmp.Path()), 2);
    EXPECT_EQ(GetPathKind(tmp / "file"), 1);
    // The link points at a real folder, yet the result is 1: the kind is taken from the link
    // itself, not from its target.
    EXPECT_EQ(GetPathKind(tmp / "link"), 1) << "a link is not treated as a folder";
    EXPECT_EQ(GetPathKind(tmp / "missing/deeper"), 0);
    // FolderExists must leave the process's working directory as it found it.
    const std::string before = fs::current_path();
    (void)FolderExists(tmp.Path());
    EXPECT_EQ(fs::current_path(), before);
}

TEST(FileUtils, CreateFolderTree) {
    TempFolder tmp;
    fs::create_directory(tmp / "A");
    // Only A exists beforehand, so B and C are both created in one call.
    EXPECT_TRUE(CreateFolderTree(tmp / "A/B/C"));
    EXPECT_TRUE(fs::is_directory(tmp / "A/B/C"));
    // The same tree spelled with a trailing separator now gives false, while the new X/Y/ below
    // also has one and gives true. The false therefore comes from the tree already existing, not
    // from the separator.
    EXPECT_FALSE(CreateFolderTree(tmp / "A/B/C/"));
    EXPECT_TRUE(CreateFolderTree(tmp / "X/Y/"));
}

TEST(FileUtils, CopyFolderReplacesSameNamesKeepsOthersAndStaysInTheTree) {
    TempFolder tmp;
    WriteWholeFile(tmp / "src/a.txt", "new");
    WriteWholeFile(tmp / "src/sub/b.txt", "b");
    WriteWholeFile(tmp / "outside/secret", "s");
    fs::create_directory_symlink(tmp / "outside", tmp / "src/escape");
    WriteWholeFile(tmp / "dst/a.txt", "old");
    WriteWholeFile(tmp / "dst/keep.txt", "k");
    // Same-named files are overwritten (a.txt) and files only in the target are kept (keep.txt):
    // the copy merges rather than replaces.
    EXPECT_TRUE(CopyFolder(tmp / "src", tmp / "dst/"));
    EXPECT_EQ(ReadWholeFile(tmp / "dst/a.txt"), "new");
    EXPECT_EQ(ReadWholeFile(tmp / "dst/sub/b.txt"), "b");
    EXPECT_EQ(ReadWholeFile(tmp / "dst/keep.txt"), "k");
    EXPECT_FALSE(fs::exists(tmp / "dst/escape"));
    // Links already in the target are replaced or passed over, never written through.
    WriteWholeFile(tmp / "elsewhere/a.txt", "elsewhere");
    // The second target holds a file link and a folder link, both aimed at `elsewhere`. Writing
    // through either of them would change files outside the target.
    fs::create_directory(tmp / "linked");
    fs::create_symlink(tmp / "elsewhere/a.txt", tmp / "linked/a.txt");
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "linked/sub");
    EXPECT_TRUE(CopyFolder(tmp / "src", tmp / "linked"));
    EXPECT_EQ(ReadWholeFile(tmp / "elsewhere/a.txt"), "elsewhere");
    EXPECT_FALSE(fs::exists(tmp / "elsewhere/b.txt"));
    // The linked a.txt has become a regular file with the new contents, while its old target still
    // reads "elsewhere".
    EXPECT_FALSE(fs::is_symlink(tmp / "linked/a.txt"));
    EXPECT_EQ(ReadWholeFile(tmp / "linked/a.txt"), "new");
    EXPECT_FALSE(CopyFolder(tmp / "missing", tmp / "new"));
    EXPECT_TRUE(fs::is_directory(tmp / "new"));
    // Into itself: ends, and copies the tree once.
    EXPECT_TRUE(CopyFolder(tmp / "src", tmp / "src/sub/copy"));
    EXPECT_EQ(ReadWholeFile(tmp / "src/sub/copy/a.txt"), "new");
    EXPECT_FALSE(fs::exists(tmp / "src/sub/copy/sub/copy"));
}

TEST(FileUtils, DeleteFolderTreeDeletesReadOnlyFilesButNeverFollowsLinks) {
    TempFolder tmp;
    WriteWholeFile(tmp / "tree/ro.txt", "x");
    ::chmod((tmp / "tree/ro.txt").c_str(), 0444);
    WriteWholeFile(tmp / "tree/deep/er/f", "y");
    WriteWholeFile(tmp / "outside/keep", "k");
    fs::create_directory_symlink(tmp / "outside", tmp / "tree/link");
    // The tree holds a link to `outside`, and deleting the tree must remove the link without
    // emptying the folder it points to.
    DeleteFolderTree(tmp / "tree");
    EXPECT_FALSE(fs::exists(tmp / "tree"));
    EXPECT_EQ(ReadWholeFile(tmp / "outside/keep"), "k");
    WriteWholeFile(tmp / "single", "z");
    DeleteFolderTree(tmp / "single");
    EXPECT_FALSE(fs::exists(tmp / "single"));
    DeleteFolderTree(tmp / "missing");
}

TEST(FileUtils, TextFiles) {
    TempFolder tmp;
    // Empty text gives an empty file, with no byte-order mark added.
    ASSERT_TRUE(WriteTextFile(u"", tmp / "empty.txt").ok());
    EXPECT_EQ(ReadWholeFile(tmp / "empty.txt"), "");
    ASSERT_TRUE(WriteTextFile(u"\uFEFFab", tmp / "t.txt").ok());
    // The text is written as two bytes per UTF-16 code unit, low byte first, so the leading U+FEFF
    // becomes FF FE and the file is six bytes long.
    EXPECT_EQ(ReadWholeFile(tmp / "t.txt"), std::string("\xFF\xFE"
                                                        "a\0b\0",
                                                        6));
    // With true, the leading byte-order mark is dropped; with false, it is kept as a character. A
    // missing file reads as empty text rather than as an error.
    EXPECT_EQ(ReadTemplateText(tmp / "t.txt", true), u"ab");
    EXPECT_EQ(ReadTemplateText(tmp / "t.txt", false), u"\uFEFFab");
    EXPECT_EQ(ReadTemplateText(tmp / "missing", true), u"");
    const Status failed = WriteTextFile(u"x", tmp / "no/such/folder/f.txt");
    ASSERT_FALSE(failed.ok());
    // A failed write reports the file name in its message.
    EXPECT_NE(failed.error().message.find("f.txt"), std::string::npos);
}

TEST(FileUtils, WriteFileAtomicallyKeepsModeAndReplacesWhole) {
    TempFolder tmp;
    WriteWholeFile(tmp / "f", "old contents");
    ASSERT_TRUE(WriteFileAtomically(tmp / "f", "new", 0600).ok());
    EXPECT_EQ(ReadWholeFile(tmp / "f"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "f").c_str(), &st), 0);
    // The requested mode is checked after the write, with the file-type bits masked off.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Exactly one entry is left in the folder, so no temporary file stays beside the replaced one.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 1);
}

TEST(FileUtils, ReplaceAllAndHexEncode) {
    // The replacement is not searched again: "a" becomes "aa" once for each original "a", giving
    // four a's rather than looping forever.
    EXPECT_EQ(ReplaceAll(u"aa", u"a", u"aa"), u"aaaa");
    EXPECT_EQ(ReplaceAll(u"{x}{x}", u"{x}", u"1"), u"11");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(ReplaceAll(u"abc", u"", u"z"), u"abc");
    // The replacement contains the pattern, and it is still inserted only once.
    EXPECT_EQ(ReplaceAll(u"{a}", u"{a}", u"{a}{a}"), u"{a}{a}");
    const unsigned char bytes[] = {0x0A, 0xFF};
    // Each byte becomes two upper-case hex digits, so 0x0A gives "0A". A length of zero or less
    // gives an empty string.
    EXPECT_EQ(HexEncode(bytes, 2), "0AFF");
    EXPECT_EQ(HexEncode(bytes, 0), "");
    EXPECT_EQ(HexEncode(bytes, -1), "");
    std::string path = "/a";
    AddTrailingBackslash(path);
    // Calling it a second time adds nothing: one '/' is appended only when the path does not
    // already end in one.
    AddTrailingBackslash(path);
    EXPECT_EQ(path, "/a/");
}
