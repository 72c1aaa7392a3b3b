// The upload protocol's header lines and reply readers.
#include <gtest/gtest.h>

#include "UploadProtocol.h"

namespace {
using Lines = std::vector<std::string>;
}

// The expected lists fix the order of the lines: the three identity lines first, then size, alias
// and private as each command needs them, and X-Command last. END with an empty alias leaves out
// the X-GalleryAlias line entirely, while X-Private is always written, as 0 or 1.
TEST(UploadProtocolTest, HeaderLinesAreBuiltByteForByte) {
    const UploadIdentity identity{"abc", "pw", "Trip"};
    EXPECT_EQ(InitHeaderLines(identity, 123456),
              (Lines{"X-AuthEmail: 616263\r\n", "X-AuthPassword: P7077\r\n",
                     "X-GalleryName: G5400720069007000\r\n", "X-FileSize: 123456\r\n",
                     "X-Command: INIT\r\n"}));
    EXPECT_EQ(PutHeaderLines(identity),
              (Lines{"X-AuthEmail: 616263\r\n", "X-AuthPassword: P7077\r\n",
                     "X-GalleryName: G5400720069007000\r\n", "X-Command: PUT\r\n"}));
    EXPECT_EQ(EndHeaderLines(identity, "t", 1, 47),
              (Lines{"X-AuthEmail: 616263\r\n", "X-AuthPassword: P7077\r\n",
                     "X-GalleryName: G5400720069007000\r\n", "X-GalleryAlias: t\r\n",
                     "X-Private: 1\r\n", "X-FileSize: 47\r\n", "X-Command: END\r\n"}));
    EXPECT_EQ(EndHeaderLines(identity, "", 0, 47),
              (Lines{"X-AuthEmail: 616263\r\n", "X-AuthPassword: P7077\r\n",
                     "X-GalleryName: G5400720069007000\r\n", "X-Private: 0\r\n",
                     "X-FileSize: 47\r\n", "X-Command: END\r\n"}));
}

// Empty texts still produce all three lines. The password and name keep their leading P and G,
// while the e-mail value has no prefix.
TEST(UploadProtocolTest, EmptyAndNonAsciiTexts) {
    EXPECT_EQ(IdentityHeaderLines({"", "", ""}),
              (Lines{"X-AuthEmail: \r\n", "X-AuthPassword: P\r\n", "X-GalleryName: G\r\n"}));
    // The e-mail's UTF-8 bytes; the album name as UTF-16LE code units, a surrogate pair as two.
    EXPECT_EQ(IdentityHeaderLines({"\xC3\xA9", "\xC3\xBF", "\xC3\xA9\xF0\x9F\x98\x80"}),
              (Lines{"X-AuthEmail: C3A9\r\n", "X-AuthPassword: PC3BF\r\n",
                     "X-GalleryName: GE9003DD800DE\r\n"}));
}

// Text after "OK" is read as a signed number up to the first non-digit: "OK123abc" gives 123, "OK"
// alone gives 0, and values beyond 32 bits are kept. Codes 01, 07 and 3 are kept, while 00, 08 and
// 42 become 0. DONE matches only exactly, with no trailing space and in capitals only.
TEST(UploadProtocolTest, InitRepliesAreReadCaseSensitively) {
    using Kind = InitReply::Kind;
    struct Case {
        const char* text;
        Kind kind;
        int64_t offset;
        int code;
    };
    const Case cases[] = {
        {"DONE", Kind::kDone, 0, 0},
        {"OK0", Kind::kResume, 0, 0},
        {"OK", Kind::kResume, 0, 0},
        {"OK123456", Kind::kResume, 123456, 0},
        {"OK123abc", Kind::kResume, 123, 0},
        {"OK-5", Kind::kResume, -5, 0},
        {"OK4294967296", Kind::kResume, 4294967296LL, 0},
        {"ERR01", Kind::kFailed, 0, 1},
        {"ERR07", Kind::kFailed, 0, 7},
        {"ERR3", Kind::kFailed, 0, 3},
        {"ERR", Kind::kFailed, 0, 0},
        {"ERRxy", Kind::kFailed, 0, 0},
        // Codes the server does not give are no code: the user is told the server's text.
        {"ERR42: disk quota exceeded for this account", Kind::kFailed, 0, 0},
        {"ERR08", Kind::kFailed, 0, 0},
        {"ERR00", Kind::kFailed, 0, 0},
        {"done", Kind::kFailed, 0, 0},
        {"Done", Kind::kFailed, 0, 0},
        {"DONE ", Kind::kFailed, 0, 0},
        {"ok0", Kind::kFailed, 0, 0},
        {"", Kind::kFailed, 0, 0},
        {"<html>", Kind::kFailed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const InitReply reply = ReadInitReply(c.text);
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.offset, c.offset);
        EXPECT_EQ(reply.code, c.code);
    }
}

// Slashes, backslashes, "..", non-ASCII text and even a tab are accepted. CR, LF, NUL, 0x01 and
// DEL are refused, including a CR LF that would start a further header line.
TEST(UploadProtocolTest, OnlyAliasesThatAHeaderLineCannotCarryAreRefused) {
    for (const char* fine : {"", "t", "summer-2026", "Sommer \xC3\xA9t\xC3\xA9", "2024/trip",
                             "/etc", "a\\b", "..", "tab\there"}) {
        SCOPED_TRACE(fine);
        EXPECT_TRUE(CheckAlias(fine).ok());
    }
    for (const std::string& refused :
         {std::string("a\r\nX-Command: PUT"), std::string("a\nb"), std::string("a\rb"),
          std::string("a\0b", 3), std::string("\x01"), std::string("\x7F")}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(CheckAlias(refused).ok());
    }
}
