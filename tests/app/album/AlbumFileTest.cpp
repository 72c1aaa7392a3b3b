// The .gal reader and writer: golden files, length and count boundaries, 8-bit strings, and
// truncated or hostile bytes.
#include <gtest/gtest.h>

#include <random>

#include "AlbumFileReader.h"
#include "AlbumFileWriter.h"
#include "TestFiles.h"

namespace {

// The twelve header bytes the writer emits for a reserved value of 0: that value as LE32, then FF
// FF FF FF, then four zero bytes. Tests append a count to it, so the count starts at offset 12.
// When the count fits in 16 bits, the first string starts at offset 14.
const std::string kHeader("\0\0\0\0\xFF\xFF\xFF\xFF\0\0\0\0", 12);

// Little-endian, low byte first: 0x1234 gives the bytes 34 12.
std::string Le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// Built from two Le16 halves, low half first. For example, 70000 = 0x00011170 gives 70 11 01 00.
std::string Le32(uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// The folder comes from the build's ALBAVISTA_TEST_DATA macro.
std::string Golden(const std::string& name) {
    return ReadWholeFile(std::string(ALBAVISTA_TEST_DATA) + "/" + name);
}

// On a parse failure the reader's message goes into the test log, and empty contents come back
// instead of the missing value. The later comparisons in the test then fail rather than crash.
AlbumFileContents Parsed(const std::string& bytes) {
    Result<AlbumFileContents> result = ParseAlbumFile(bytes, "test.gal");
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    return result.ok() ? result.value() : AlbumFileContents{};
}

}  // namespace

// The 64 bytes are 12 of header and 2 of count, then four wide strings, each with 3 marker bytes,
// 1 length byte and 2 bytes per unit. These are 20 bytes for the 8-unit path, 14 for "Hi;90" (5
// units), 12 for "Trip" (4 units) and 4 for the empty alias.
TEST(AlbumFile, WritesTheWorkedExamplesByteForByte) {
    EXPECT_EQ(SerializeAlbumFile({0, {"C:\\a.jpg", "Hi;90", "Trip", ""}}),
              Golden("album-worked-example.gal"));
    // Two empty strings take 4 bytes each, so 12 + 2 + 4 + 4 gives the 22 bytes checked below.
    EXPECT_EQ(SerializeAlbumFile({0, {"", ""}}), Golden("album-empty.gal"));
    EXPECT_EQ(Golden("album-worked-example.gal").size(), 64u);
    EXPECT_EQ(Golden("album-empty.gal").size(), 22u);
}

TEST(AlbumFile, ReadsTheWorkedExamples) {
    const AlbumFileContents example = Parsed(Golden("album-worked-example.gal"));
    EXPECT_EQ(example.reserved, 0);
    EXPECT_EQ(example.strings, (std::vector<std::string>{"C:\\a.jpg", "Hi;90", "Trip", ""}));
    EXPECT_EQ(Parsed(Golden("album-empty.gal")).strings, (std::vector<std::string>{"", ""}));
}

TEST(AlbumFile, WritesTheReservedFieldAndReadsItBack) {
    const std::string bytes = SerializeAlbumFile({-7, {}});
    // -7 is written as its two's complement 0xFFFFFFF9. With no strings the count is two zero
    // bytes, so the file is 14 bytes long.
    EXPECT_EQ(bytes, Le32(0xFFFFFFF9u) + std::string("\xFF\xFF\xFF\xFF\0\0\0\0\0\0", 10));
    EXPECT_EQ(Parsed(bytes).reserved, -7);
}

TEST(AlbumFile, StringLengthBoundaries) {
    struct Case {
        size_t length;
        std::string prefix;  // after the marker FF FE FF
    };
    // After the marker, a length up to 254 is one byte, and 255 switches to FF plus a 16-bit
    // length. From 65534 up the writer uses FF FF FF plus a 32-bit length, because a 16-bit 0xFFFE
    // would repeat the marker's bytes FF FE FF. For example, 65533 is FF FD FF and 65534 is FF, FF
    // FF, FE FF 00 00.
    const Case cases[] = {
        {0, std::string("\0", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {65533, "\xFF\xFD\xFF"},
        {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, "\xFF\xFF\xFF" + Le32(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        std::string wide;
        // Each ASCII 'x' becomes one UTF-16LE code unit, 'x' followed by a zero byte.
        for (size_t i = 0; i < c.length; ++i) wide += std::string("x\0", 2);
        // The file holds the default header, a count of 1, the wide marker, the length prefix and
        // then the units.
        const std::string expected = kHeader + Le16(1) + "\xFF\xFE\xFF" + c.prefix + wide;
        EXPECT_EQ(SerializeAlbumFile({0, {text}}), expected);
        EXPECT_EQ(Parsed(expected).strings, std::vector<std::string>{text});
    }
}

TEST(AlbumFile, LengthCountsUtf16CodeUnits) {
    // "é" is one code unit, the emoji a surrogate pair of two.
    const std::string bytes = SerializeAlbumFile({0, {"\xC3\xA9\xF0\x9F\x98\x80"}});
    // The marker sits at offsets 14 to 16, and the length 3 follows: é is one unit and the emoji
    // is two. The 6 data bytes give 14 + 4 + 6 bytes in all.
    EXPECT_EQ(bytes.substr(14, 4), "\xFF\xFE\xFF\x03");
    EXPECT_EQ(bytes.size(), 14u + 4 + 6);
    EXPECT_EQ(Parsed(bytes).strings[0], "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(AlbumFile, CountBoundaries) {
    struct Case {
        size_t count;
        std::string field;
    };
    // A count up to 65534 takes 16 bits, and 0xFFFF switches to a 32-bit count that follows it. So
    // even 65535 needs the longer form.
    const Case cases[] = {
        {65534, Le16(65534)},
        {65535, Le16(0xFFFF) + Le32(65535)},
        {65536, Le16(0xFFFF) + Le32(65536)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<std::string> strings(c.count, "");
        const std::string bytes = SerializeAlbumFile({0, strings});
        EXPECT_EQ(bytes.substr(12, c.field.size()), c.field);
        // Each empty string costs 4 bytes, its wide marker plus a zero length byte. For 65535
        // strings that is 12 + 6 + 4 * 65535 bytes.
        EXPECT_EQ(bytes.size(), 12 + c.field.size() + 4 * c.count);
        EXPECT_EQ(Parsed(bytes).strings.size(), c.count);
    }
}

TEST(AlbumFile, ReadsEightBitStringsAsUtf8OrLatin1) {
    const AlbumFileContents contents = Parsed(Golden("album-8bit.gal"));
    // The golden strings carry no wide marker, and the reader still returns them as UTF-8 text.
    EXPECT_EQ(contents.strings,
              (std::vector<std::string>{"/fotos/K\xC3\xA4se.jpg", "Caf\xC3\xA9;180", "Trip", "x"}));
}

TEST(AlbumFile, ReadsEveryLengthFormOfEightBitAndWideStrings) {
    struct Case {
        const char* name;
        std::string encoded;
        std::string text;
    };
    const std::string a300(300, 'a');
    std::string wide300;
    for (int i = 0; i < 300; ++i) wide300 += std::string("a\0", 2);
    // The short form has a one-byte length. The medium form is FF plus a 16-bit length, and the
    // long form is FF FF FF plus a 32-bit length. The wide forms put the marker FF FE FF before
    // the same length forms and count UTF-16 units.
    const Case cases[] = {
        {"8-bit short",
         "\x03"
         "abc",
         "abc"},
        {"8-bit medium", "\xFF" + Le16(300) + a300, a300},
        {"8-bit long", "\xFF\xFF\xFF" + Le32(300) + a300, a300},
        {"wide medium", "\xFF\xFE\xFF\xFF" + Le16(300) + wide300, a300},
        {"wide long", "\xFF\xFE\xFF\xFF\xFF\xFF" + Le32(300) + wide300, a300},
        {"wide 0xFFFE after the marker is a length",
         "\xFF\xFE\xFF\xFF\xFE\xFF" + std::string(2 * 0xFFFE, 'b'), std::string(0xFFFE, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AlbumFileContents contents = Parsed(kHeader + Le16(1) + c.encoded);
        ASSERT_EQ(contents.strings.size(), 1u);
        // The wide case of 0xFFFE units of U+6262 only checks the length.
        if (c.text.size() == 0xFFFE) {
            // Each unit is the bytes 'b' 'b', that is U+6262, which takes 3 bytes in UTF-8.
            EXPECT_EQ(contents.strings[0].size(), 3u * 0xFFFE);
        } else {
            EXPECT_EQ(contents.strings[0], c.text);
        }
    }
}

TEST(AlbumFile, IgnoresTheSecondAndThirdFieldsAndTrailingBytes) {
    // Arbitrary values in the two header fields after the reserved one are accepted. The short
    // length 1 reads just "z", and the four trailing bytes are never looked at.
    const std::string bytes = Le32(5) + Le32(1234) + Le32(0xDEADBEEF) + Le16(1) + "\x01z" + "junk";
    const AlbumFileContents contents = Parsed(bytes);
    EXPECT_EQ(contents.reserved, 5);
    EXPECT_EQ(contents.strings, std::vector<std::string>{"z"});
}

TEST(AlbumFile, EveryProperPrefixFailsCleanlyNamingTheFile) {
    // The 302-unit string uses the 16-bit length form, so the truncations also cut through that
    // form's bytes.
    const std::string whole = SerializeAlbumFile(
        {3,
         {"/photos/a.jpg", "Hi;90", "/clips/b.avi", std::string(300, 'd') + ";0", "Trip", "al"}});
    // Every length from 0 to one short of the whole must fail as data loss, with a message that
    // starts with the given file name.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const Result<AlbumFileContents> result =
            ParseAlbumFile(std::string_view(whole).substr(0, size), "/x/albavis.gal");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, ErrorCode::kDataLoss);
        EXPECT_EQ(result.error().message.rfind("/x/albavis.gal: not a readable album file: ", 0),
                  0u)
            << result.error().message;
    }
    EXPECT_TRUE(ParseAlbumFile(whole, "whole").ok());
}

TEST(AlbumFile, HostileCountsAndLengthsFailBeforeAllocating) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // Each message names the offset where the shortfall was found. Strings start at 18 after the
    // 32-bit count. The wide 32-bit length field ends at 24, and 0xFFFFFFFF units need twice that
    // many bytes, 8589934590. The 8-bit data starts at 15, and the header's 8 bytes are sought
    // from offset 4, after the reserved field. A count larger than the bytes left is refused
    // before any string is read.
    const Case cases[] = {
        {"count beyond the bytes", kHeader + Le16(0xFFFF) + Le32(0xFFFFFFFF) + std::string("\0", 1),
         "t.gal: not a readable album file: it declares 4294967295 strings but only 1 bytes follow "
         "at offset 18"},
        {"short count beyond", kHeader + Le16(3) + std::string("\0\0", 2),
         "t.gal: not a readable album file: it declares 3 strings but only 2 bytes follow at "
         "offset "
         "14"},
        {"wide length beyond", kHeader + Le16(1) + "\xFF\xFE\xFF\xFF\xFF\xFF" + Le32(0xFFFFFFFF),
         "t.gal: not a readable album file: string 1 of 1 needs 8589934590 bytes at offset 24 but "
         "only 0 remain"},
        {"8-bit length beyond",
         kHeader + Le16(1) +
             "\x05"
             "ab",
         "t.gal: not a readable album file: string 1 of 1 needs 5 bytes at offset 15 but only 2 "
         "remain"},
        {"length cut", kHeader + Le16(1) + "\xFF\xFE",
         "t.gal: not a readable album file: string 1 of 1 (its length) needs 2 bytes at offset 15 "
         "but only 1 remain"},
        {"header cut", std::string("\0\0\0\0\xFF", 5),
         "t.gal: not a readable album file: the header needs 8 bytes at offset 4 but only 1 "
         "remain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<AlbumFileContents> result = ParseAlbumFile(c.bytes, "t.gal");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().message, c.message);
    }
}

TEST(AlbumFile, RandomBytesNeverCrash) {
    // A fixed seed makes all 20000 rounds repeat identically from run to run; each round has 0 to
    // 63 bytes.
    std::mt19937 random(20261213);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(random() % 64, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        // Half the rounds start like a real file so the strings get parsed too.
        if (round % 2 == 0 && bytes.size() >= 14) {
            bytes.replace(0, 12, kHeader);
            bytes[12] = static_cast<char>(random() % 6);
            bytes[13] = 0;
        }
        const Result<AlbumFileContents> result = ParseAlbumFile(bytes, "random.gal");
        if (result.ok()) {
            // A parsed string takes at least its one length byte, so no success can report more
            // strings than there are bytes.
            EXPECT_LE(result.value().strings.size(), bytes.size());
        }
    }
}

TEST(AlbumFile, RoundTripsTextThroughTheWriterAndReader) {
    // The strings mix non-ASCII paths, an empty string, CJK text, a 4-byte emoji and extra
    // semicolons, and the reserved value is not 0.
    const AlbumFileContents original{
        123456, {"/home/ü/фото 1.jpg", "Über; da;270", "", "中文", "\xF0\x9F\x93\xB7", "a;b;90"}};
    const AlbumFileContents back = Parsed(SerializeAlbumFile(original));
    EXPECT_EQ(back.reserved, original.reserved);
    EXPECT_EQ(back.strings, original.strings);
}
