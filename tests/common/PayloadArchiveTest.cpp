// The payload archive: the worked example, round trips, and hostile or truncated archives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>

#include "ByteSource.h"
#include "PayloadArchiveReader.h"
#include "PayloadArchiveWriter.h"
#include "PayloadEntryName.h"
#include "PayloadBytes.h"
#include "TestFiles.h"

namespace {

// Reads every entry; returns the error message of the first failure, or "" and the entries.
std::string ReadAll(const std::string& bytes, std::vector<PayloadEntryHeader>* entries = nullptr) {
    // Next() returns a Result holding an optional header. An error stops the loop with its
    // message, and an empty optional means the archive ended after a whole entry.
    CMemoryByteSource source(bytes);
    CPayloadArchiveReader reader(source);
    for (;;) {
        auto next = reader.Next();
        if (!next.ok()) return next.error().message;
        if (!next.value()) return "";
        if (entries) entries->push_back(*next.value());
    }
}

}  // namespace

// The source never names folder p, only p/00.jpg. The writer still emits a folder entry for it
// before its file, as the reader test below shows.
TEST(PayloadArchiveWriter, PacksTheWorkedExampleByteForByte) {
    TempFolder tmp;
    WriteWholeFile(tmp / "root/index.html", "abc");
    WriteWholeFile(tmp / "root/p/00.jpg", "");
    ASSERT_TRUE(PackFolder(tmp / "root/", "", tmp / "out.pkg").ok());
    EXPECT_EQ(ReadWholeFile(tmp / "out.pkg"), ReadWholeFile(ALBAVISTA_TEST_DATA "/worked-example.pkg"));
}

// An empty source folder gives a zero-byte package with no header of any kind. An empty subfolder
// still gets its own folder entry, whose name ends in a backslash.
TEST(PayloadArchiveWriter, EmptyFolderGivesEmptyPackageAndEmptySubfolderOneEntry) {
    TempFolder tmp;
    std::filesystem::create_directories(tmp / "empty");
    ASSERT_TRUE(PackFolder(tmp / "empty/", "", tmp / "a.pkg").ok());
    EXPECT_EQ(ReadWholeFile(tmp / "a.pkg"), "");
    std::filesystem::create_directories(tmp / "one/p");
    ASSERT_TRUE(PackFolder(tmp / "one/", "", tmp / "b.pkg").ok());
    EXPECT_EQ(ReadWholeFile(tmp / "b.pkg"), FolderEntry("p\\"));
}

TEST(PayloadArchiveWriter, OrderIsSortedDepthFirstAndAppendsBehindExistingData) {
    TempFolder tmp;
    WriteWholeFile(tmp / "root/b/x", "1");
    WriteWholeFile(tmp / "root/a", "22");
    WriteWholeFile(tmp / "root/c", "");
    WriteWholeFile(tmp / "root/.hidden", "h");
    WriteWholeFile(tmp / "out.pkg", "OLD");
    ASSERT_TRUE(PackFolder(tmp / "root/", "", tmp / "out.pkg").ok());
    // Names are sorted byte by byte, so ".hidden" comes first and hidden files are packed. Each
    // folder entry comes before its contents, and the walk finishes b's contents before c. The
    // "OLD" bytes stay in front: packing appends to an existing file rather than truncating it.
    EXPECT_EQ(ReadWholeFile(tmp / "out.pkg"),
              "OLD" + FileEntry(".hidden", "h") + FileEntry("a", "22") + FolderEntry("b\\") + FileEntry("b\\x", "1") + FileEntry("c", ""));
}

TEST(PayloadArchiveWriter, ReportsWhatItCannotReadAndLeavesNoHalfEntry) {
    // A process running as root can read a mode-0 file, so this branch uses a missing file to make
    // AppendFile fail.
    if (::geteuid() == 0) {
        // Root reads everything; use a missing file for the open failure instead.
        TempFolder tmp;
        WriteWholeFile(tmp / "ok", "1");
        auto writer = CPayloadArchiveWriter::OpenForAppend(tmp / "out.pkg");
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(writer.value().AppendFile("ok", tmp / "ok").ok());
        const Status missing = writer.value().AppendFile("gone", tmp / "gone");
        ASSERT_FALSE(missing.ok());
        EXPECT_NE(missing.error().message.find("gone"), std::string::npos);
        ASSERT_TRUE(writer.value().Close().ok());
        // After the failed append, the archive holds only the good entry, with no header written
        // for "gone".
        EXPECT_EQ(ReadWholeFile(tmp / "out.pkg"), FileEntry("ok", "1"));
        return;
    }
    TempFolder tmp;
    WriteWholeFile(tmp / "root/secret", "x");
    ::chmod((tmp / "root/secret").c_str(), 0);
    EXPECT_FALSE(PackFolder(tmp / "root/", "", tmp / "out.pkg").ok());
}

TEST(PayloadArchiveWriter, RefusesWhatThePackageCannotHold) {
    const struct {
        const char* what;
        std::function<void(const TempFolder&)> make;
        const char* message;
    } cases[] = {
        {"a backslash in a name", [](const TempFolder& t) { WriteWholeFile(t / "root/a\\b", "1"); }, "backslash"},
        {"a symbolic link",
         [](const TempFolder& t) { std::filesystem::create_symlink("/etc/passwd", t / "root/link"); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        std::filesystem::create_directories(tmp / "root");
        c.make(tmp);
        const Status packed = PackFolder(tmp / "root/", "", tmp / "out.pkg");
        ASSERT_FALSE(packed.ok());
        EXPECT_NE(packed.error().message.find(c.message), std::string::npos) << packed.error().message;
    }
    TempFolder tmp;
    auto writer = CPayloadArchiveWriter::OpenForAppend(tmp / "long.pkg");
    ASSERT_TRUE(writer.ok());
    // A 5000-character name is refused before anything is written: Close still succeeds and the
    // archive stays empty.
    const Status longName = writer.value().AppendFolder(std::string(5000, 'd'));
    ASSERT_FALSE(longName.ok());
    EXPECT_NE(longName.error().message.find("cannot be packed"), std::string::npos);
    EXPECT_TRUE(writer.value().Close().ok());
    EXPECT_EQ(ReadWholeFile(tmp / "long.pkg"), "");
}

TEST(PayloadArchiveReader, ReadsTheWorkedExample) {
    std::vector<PayloadEntryHeader> entries;
    ASSERT_EQ(ReadAll(ReadWholeFile(ALBAVISTA_TEST_DATA "/worked-example.pkg"), &entries), "");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].relativePath, "index.html");
    EXPECT_EQ(entries[0].size, 3u);
    // Archive names are turned into relative paths with '/' separators, and a folder's path keeps
    // its trailing '/'. archiveName keeps the original backslash form.
    EXPECT_EQ(entries[1].relativePath, "p/");
    EXPECT_TRUE(entries[1].isFolder);
    EXPECT_EQ(entries[2].relativePath, "p/00.jpg");
    EXPECT_EQ(entries[2].archiveName, "p\\00.jpg");
}

TEST(PayloadArchiveReader, RefusesHostileNames) {
    const struct {
        std::string name;
        const char* why;
    } cases[] = {
        {"\\etc\\passwd", "absolute"},    {"..\\x", "relative"},     {"a\\..\\..\\x", "relative"},
        {"a\\\\b", "empty path"},         {".\\x", "relative"},      {std::string("a\nb"), "control"},
        {std::string("a\x01", 2), "control"}, {"a/b", "'/'"},     {"\\", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each hostile name is wrapped in an otherwise valid file entry, so the only failure left
        // is the name check. The reason must appear in the message.
        const std::string message = ReadAll(FileEntry(c.name, "x"));
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
}

TEST(PayloadArchiveReader, EveryPrefixOfAValidArchiveFailsCleanlyOrEndsAtAnEntry) {
    const std::string archive = ReadWholeFile(ALBAVISTA_TEST_DATA "/worked-example.pkg");
    for (size_t length = 0; length <= archive.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string message = ReadAll(archive.substr(0, length));
        // The expected successes are the empty archive and the end of each of the worked example's
        // three entries. Every other cut must give an error, not a success or a crash.
        const bool atBoundary = length == 0 || length == 21 || length == 31 || length == 47;
        EXPECT_EQ(message.empty(), atBoundary) << message;
    }
}

TEST(PayloadArchiveReader, LengthsBeyondTheDataAreRefusedWithoutAllocating) {
    // A name length far beyond the remaining bytes fails with a message about the name length. A
    // size beyond the data fails with a message naming that size.
    EXPECT_NE(ReadAll(LittleEndian32(0xFFFFFFF0) + "abc").find("name length"), std::string::npos);
    EXPECT_NE(ReadAll(LittleEndian32(1) + "a" + LittleEndian32(1000000) + "xy").find("size 1000000"),
              std::string::npos);
    // A zero name length is refused as an empty name.
    EXPECT_NE(ReadAll(LittleEndian32(0)).find("empty name"), std::string::npos);
    // A two-byte name ending in a backslash, followed by a zero size, is refused with a message
    // about the backslash.
    EXPECT_NE(ReadAll(LittleEndian32(2) + "a\\" + LittleEndian32(0)).find("backslash"), std::string::npos);
}

TEST(PayloadArchiveReader, RandomBytesNeverCrash) {
    // The fixed seed makes each run use the same inputs. About one byte in eight is 0xFF, which
    // yields huge length fields; the rest stay small. Only the absence of a crash is checked.
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 64, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 8 == 0 ? 0xFF : random() % 16);
        (void)ReadAll(bytes);
    }
}

TEST(PayloadEntryName, ConvertsBothWays) {
    EXPECT_EQ(ArchiveNameToRelativePath("p\\00.jpg").value(), "p/00.jpg");
    EXPECT_EQ(ArchiveNameToRelativePath("blue left\\a\\").value(), "blue left/a/");
    EXPECT_EQ(RelativePathToArchiveName("blue left/a").value(), "blue left\\a");
    // An absolute path has no archive name and is refused.
    EXPECT_FALSE(RelativePathToArchiveName("/abs").ok());
}
