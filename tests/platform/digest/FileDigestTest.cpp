// SHA-256 of files: known digests, files larger than one read block, and unreadable paths.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileDigest.h"
#include "TestFiles.h"

// The first three cases are the well-known SHA-256 test values: the empty input, "abc" and one
// million 'a' bytes. The zero-filled case is three 1 MiB blocks plus one byte.
TEST(FileDigestTest, GivesTheKnownDigests) {
    TempFolder folder;
    struct Case {
        const char* trace;
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"a million a's, several read blocks", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"three blocks and one byte", std::string(3 * (1 << 20) + 1, '\0'),
         "5983281b51c767c831104f52c95e4075f27e6f4fa8dd0526e3929f79176a1217"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        WriteWholeFile(folder / "file", c.bytes);
        const Result<std::string> digest = Sha256OfFile(folder / "file");
        ASSERT_TRUE(digest.ok()) << digest.error().message;
        EXPECT_EQ(digest.value(), c.digest);
        // Hashing the same bytes in memory must give the same hex digest as hashing the file.
        EXPECT_EQ(Sha256OfText(c.bytes), c.digest);
        // An open file is read from its start, and its position stays where it was.
        const int fd = ::open((folder / "file").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The position is moved to the middle of the file, which is 0 for the empty case.
        // Sha256OfOpenFile must still hash from the start and then put the position back.
        const off_t position = ::lseek(fd, static_cast<off_t>(c.bytes.size() / 2), SEEK_SET);
        const Result<std::string> open = Sha256OfOpenFile(fd, folder / "file");
        ASSERT_TRUE(open.ok()) << open.error().message;
        EXPECT_EQ(open.value(), c.digest);
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), position);
        ::close(fd);
    }
}

// Both a missing path and a folder must fail, with the path named in the message.
TEST(FileDigestTest, AMissingFileOrAFolderFailsNamingIt) {
    TempFolder folder;
    ::mkdir((folder / "dir").c_str(), 0755);
    for (const std::string& path : {folder / "missing", folder / "dir"}) {
        SCOPED_TRACE(path);
        const Result<std::string> digest = Sha256OfFile(path);
        ASSERT_FALSE(digest.ok());
        EXPECT_NE(digest.error().message.find(path), std::string::npos);
    }
}
