// The options file: its layout, the defaults, long strings, short files and the template list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "Options.h"
#include "TestFiles.h"
#include "Utf16.h"

namespace {

// Assembles the four bytes at offset, lowest first, into a signed 32-bit number: bytes 64 00 00 00
// give 100. The top byte is widened to uint32_t before the 24-bit shift so that a byte of 0x80 or
// more does not land in an int's sign bit. The caller must leave at least four bytes after offset.
int32_t Int32At(const std::string& bytes, size_t offset) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

}  // namespace

TEST(Options, ShippedFileLoadsTheShippedValues) {
    const std::string bytes = ReadWholeFile(ALBAVISTA_PROGRAM_DIR "/options.cfg");
    // The size is checked before loading, so a file of another length stops the test before any
    // value is compared.
    ASSERT_EQ(bytes.size(), kOptionsFileSize);
    COptions options(ALBAVISTA_PROGRAM_DIR "/");
    options.LoadOptions();
    EXPECT_EQ(options.m_nThumbWidth, 100);
    EXPECT_EQ(options.m_nThumbHeight, 100);
    EXPECT_EQ(options.m_nThumbQuality, 70);
    EXPECT_EQ(options.m_nMediumWidth, 400);
    EXPECT_EQ(options.m_nMediumHeight, 300);
    EXPECT_EQ(options.m_nMediumQuality, 80);
    EXPECT_EQ(options.m_nLargeWidth, 800);
    EXPECT_EQ(options.m_nLargeHeight, 600);
    EXPECT_EQ(options.m_nLargeQuality, 100);
    EXPECT_EQ(options.m_nRows, 3);
    EXPECT_EQ(options.m_nCols, 3);
    EXPECT_EQ(options.m_nTemplate, 0);
    EXPECT_EQ(options.m_nLargeMode, 0);
    EXPECT_EQ(options.m_bPrivate, 0);
    EXPECT_EQ(options.m_strUrl, "");
    // The password and the email are checked only by their length and by an '@', not by their
    // values.
    EXPECT_EQ(options.m_strPassword.size(), 8u);
    EXPECT_NE(options.m_strEmail.find('@'), std::string::npos);
}

TEST(Options, FieldOffsets) {
    COptions options;
    options.SetDefaults();
    // These values differ from the defaults, so each one shows up at its own offset below.
    options.m_nRows = 7;
    options.m_bPrivate = 1;
    options.m_nLargeMode = 2;
    options.m_strUrl = "http://x/u.cgi";
    options.m_strPassword = "pw";
    options.m_strEmail = "e@x";
    const std::string bytes = options.ToBytes();
    // The 1458 bytes are fourteen 32-bit numbers (56 bytes) followed by UTF-16LE fields of 511, 63
    // and 127 units. Those take 1022 + 126 + 254 bytes and start at 0x38, 0x436 and 0x4B4.
    ASSERT_EQ(bytes.size(), 1458u);
    const struct {
        size_t offset;
        int32_t value;
    } numbers[] = {{0x00, 100}, {0x04, 100}, {0x08, 70},  {0x0C, 400}, {0x10, 300}, {0x14, 80}, {0x18, 800},
                   {0x1C, 600}, {0x20, 100}, {0x24, 7},   {0x28, 3},   {0x2C, 0},   {0x30, 2},  {0x34, 1}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.offset);
        EXPECT_EQ(Int32At(bytes, n.offset), n.value);
    }
    // The 14 characters take 28 bytes, and the two zero bytes after them end the string inside its
    // field.
    EXPECT_EQ(bytes.substr(0x38, 30), Utf16ToLeBytes(u"http://x/u.cgi") + std::string(2, '\0'));
    EXPECT_EQ(bytes.substr(0x436, 6), std::string("p\0w\0\0\0", 6));
    EXPECT_EQ(bytes.substr(0x4B4, 8), std::string("e\0@\0x\0\0\0", 8));
}

TEST(Options, LongStringsAreCutToTheirFields) {
    TempFolder tmp;
    COptions options(tmp.Path() + "/");
    options.SetDefaults();
    options.m_strUrl = std::string(600, 'u');
    // 63 characters fill the password field exactly and come back whole. The 600 and 200
    // characters are cut to the 511 and 127 units of their fields.
    options.m_strPassword = std::string(63, 'p');
    options.m_strEmail = std::string(200, 'e');
    ASSERT_TRUE(options.SaveOptions().ok());
    COptions loaded(tmp.Path() + "/");
    loaded.LoadOptions();
    EXPECT_EQ(loaded.m_strUrl, std::string(511, 'u'));
    EXPECT_EQ(loaded.m_strPassword, std::string(63, 'p'));
    EXPECT_EQ(loaded.m_strEmail, std::string(127, 'e'));
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "options.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds the password";
}

TEST(Options, MissingShortAndOddFiles) {
    // No file, or something in its place that cannot be read as one (and must not hang the load):
    // the built-in defaults, the strings as they were.
    const struct {
        const char* what;
        void (*make)(const std::string& path);
    } unreadable[] = {
        {"missing", [](const std::string&) {}},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        // A FIFO with no writer would block a plain open for reading. The folder and the FIFO must
        // give the same result as no file at all.
        c.make(tmp / "options.cfg");
        COptions missing(tmp.Path() + "/");
        missing.m_nRows = 9;
        missing.m_strUrl = "kept";
        missing.LoadOptions();
        // 4 is the built-in rows default, not the shipped file's 3. The string set before the load
        // stays as it was.
        EXPECT_EQ(missing.m_nRows, 4);
        EXPECT_EQ(missing.m_strUrl, "kept");
    }

    COptions odd;
    odd.SetDefaults();
    odd.m_nThumbWidth = 0;
    // These values differ from the defaults, so each prefix shows whether a number was read. The
    // 500 is kept as stored.
    odd.m_nThumbQuality = 500;
    odd.m_nRows = 9;
    const std::string full = odd.ToBytes();
    // Every prefix loads without a crash; numbers wholly present are read, the rest default.
    for (size_t length = 0; length <= full.size(); ++length) {
        COptions prefix;
        prefix.FromBytes(std::string_view(full).substr(0, length));
        // The first number occupies bytes 0 to 3, so it is read from length 4 on. Rows lie at
        // 0x24, so length 0x27 still gives the default 4 and length 0x28 gives 9.
        EXPECT_EQ(prefix.m_nThumbWidth, length >= 4 ? 0 : 100);
        EXPECT_EQ(prefix.m_nRows, length >= 0x28 ? 9 : 4);
    }
    COptions read;
    // Bytes past the 1458 of the layout are left unread.
    read.FromBytes(full + "extra bytes are ignored");
    EXPECT_EQ(read.m_nThumbQuality, 500);
}

TEST(Options, TemplateList) {
    TempFolder tmp;
    std::filesystem::create_directories(tmp / "html/orange left/a");
    std::filesystem::create_directories(tmp / "html/blue left/a");
    std::filesystem::create_directories(tmp / "html/.hidden");
    WriteWholeFile(tmp / "html/index.html", "x");
    COptions options(tmp.Path() + "/");
    options.LoadOptions();
    // The list holds the folders under html, sorted by name. The file index.html and the dot
    // folder .hidden are left out.
    EXPECT_EQ(options.m_listTemplates, (std::vector<std::string>{"blue left", "orange left"}));
    const struct {
        int32_t index;
        const char* name;
    } cases[] = {{0, "blue left"}, {1, "orange left"}, {2, ""}, {5, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        options.m_nTemplate = c.index;
        EXPECT_EQ(options.GetTemplateName(), c.name);
    }
    // A program folder without an html folder gives an empty list.
    COptions none(tmp.Path() + "/missing/");
    none.LoadOptions();
    EXPECT_TRUE(none.m_listTemplates.empty());
    EXPECT_EQ(none.GetTemplateName(), "");
}

TEST(Options, SaveReportsAFailureAndKeepsTheOldFile) {
    TempFolder tmp;
    WriteWholeFile(tmp / "ro/options.cfg", "fixed settings");
    ::chmod((tmp / "ro/options.cfg").c_str(), 0444);
    const struct {
        const char* what;
        std::string folder;
        ErrorCode code;
    } cases[] = {
        {"missing folder", tmp / "missing-folder/", ErrorCode::kIoError},
        {"read-only file", tmp / "ro/", ErrorCode::kPermissionDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        COptions options(c.folder);
        options.SetDefaults();
        options.m_strPassword = "new";
        const Status saved = options.SaveOptions();
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().code, c.code);
        // rfind with position 0 tests that the message begins with the file's path followed by ":
        // ".
        EXPECT_EQ(saved.error().message.rfind(c.folder + "options.cfg: ", 0), 0u)
            << saved.error().message;
    }
    // Neither failed save changed the read-only file.
    EXPECT_EQ(ReadWholeFile(tmp / "ro/options.cfg"), "fixed settings");
}
