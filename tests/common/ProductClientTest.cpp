// The text table: file reading, the line rules of app.dat, the shipped table, and IntToString.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "ProductClient.h"
#include "TestFiles.h"
#include "Utf16.h"

namespace {

// A table file as shipped: byte-order mark, then the UTF-16LE text.
std::string TableFile(const std::u16string& text) { return Utf16ToLeBytes(u"\uFEFF" + text); }

// Writes the given bytes as app.dat into a fresh temporary folder and loads the table from there.
// The table is filled before the function returns, so callers only inspect the client's m_mapText
// afterwards.
CProductClient LoadFrom(const std::string& fileBytes) {
    TempFolder tmp;
    WriteWholeFile(tmp / "app.dat", fileBytes);
    CProductClient client;
    // m_strFolder is kept ending in '/', the same form SetProgramFolder gives it in the last test
    // of this file.
    client.m_strFolder = tmp.Path() + "/";
    client.LoadTextTable();
    return client;
}

// Loads the table from the staged program folder, which is the same app.dat file that ShippedTable
// checks byte for byte.
CProductClient Shipped() {
    CProductClient client;
    client.m_strFolder = ALBAVISTA_PROGRAM_DIR "/";
    client.LoadTextTable();
    return client;
}

}  // namespace

// Each expected map is the whole of m_mapText, so an entry that is missing or extra fails the
// case. For example, "a=b=c" splits only at its first '=', which gives key "a" and value "b=c".
// The bare "x=" line gives key "x" with an empty value.
TEST(TextTable, LineRules) {
    const struct {
        const char* what;
        std::u16string text;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"further equals signs stay in the text", u"a=b=c\r\nx=\r\n", {{"a", "b=c"}, {"x", ""}}},
        {"blanks are kept", u"k = v\r\n", {{"k ", " v"}}},
        {"a line beginning with = ends the table", u"A=1\r\n=stop\r\nB=2", {{"A", "1"}}},
        {"a first line beginning with = is only skipped", u"=x\r\nA=1", {{"A", "1"}}},
        {"a lone LF does not end a line", u"A=1\nB=2\r\n", {{"A", "1\nB=2"}}},
        {"the last line needs no line end", u"A=1\r\nB=2", {{"A", "1"}, {"B", "2"}}},
        {"lines without = add nothing", u"//Section\r\n\r\nA=1", {{"A", "1"}}},
        {"// with = is an entry", u"//x=y", {{"//x", "y"}}},
        {"a later key wins", u"A=1\r\nA=2", {{"A", "2"}}},
        {"no further = stops reading", u"A=1\r\nplain\r\nplain", {{"A", "1"}}},
        {"text up to the first NUL", std::u16string(u"A=1\0B=2", 7), {{"A", "1"}}},
    };
    // SCOPED_TRACE names the case in any failure, because the same EXPECT_EQ runs for every row of
    // the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadFrom(TableFile(c.text)).m_mapText, c.expected);
    }
}

// Without a byte-order mark, the loader still drops the first UTF-16 unit. So "Key=v" is stored
// under the key "ey".
TEST(TextTable, FileWithoutByteOrderMarkLosesItsFirstCharacter) {
    EXPECT_EQ(LoadFrom(Utf16ToLeBytes(u"Key=v")).m_mapText, (std::map<std::string, std::string>{{"ey", "v"}}));
}

// A missing file, an empty file and a folder each give -1. A single byte is too short to make one
// UTF-16 unit, and it gives 0.
TEST(TextTable, ReadTextFileSizes) {
    TempFolder tmp;
    std::u16string text;
    EXPECT_EQ(CProductClient::ReadTextFile(text, tmp / "missing", false), -1);
    WriteWholeFile(tmp / "empty", "");
    EXPECT_EQ(CProductClient::ReadTextFile(text, tmp / "empty", false), -1);
    WriteWholeFile(tmp / "one", "x");
    EXPECT_EQ(CProductClient::ReadTextFile(text, tmp / "one", false), 0);
    std::u16string large;
    // The letters cycle from a to z, so a shift of even one unit between the file and the text
    // would show in the comparison.
    for (int i = 0; i < 40000; ++i) large += static_cast<char16_t>(u'a' + i % 26);
    // The stray byte "z" leaves an odd byte count. The read result shows that this byte is ignored
    // rather than padded into a unit.
    WriteWholeFile(tmp / "large", Utf16ToLeBytes(large) + "z");
    // 40000 units are written, and the first one is taken as the byte-order mark. That leaves
    // 39999 units, which equals large.substr(1).
    EXPECT_EQ(CProductClient::ReadTextFile(text, tmp / "large", true), 39999);
    EXPECT_EQ(text, large.substr(1));
    std::filesystem::create_directory(tmp / "folder");
    EXPECT_EQ(CProductClient::ReadTextFile(text, tmp / "folder", false), -1);
}

TEST(TextTable, ShippedTable) {
    const CProductClient client = Shipped();
    // The C++ "\\" is a single backslash, and the table keeps it as it is.
    EXPECT_EQ(client.GetText("ClearListTip"), "Select Edit\\Clear list from menu to clear album file list.");
    // A key that is absent gives the key itself back. The same rule is why
    // EveryKeyUsedInTheCodeIsShipped excuses UserEmail.
    EXPECT_EQ(client.GetText("UserEmail"), "UserEmail");
    // "ready" and "Ready" each give their own spelling back, so lookups do not fold case.
    EXPECT_EQ(client.GetText("ready"), "ready");
    EXPECT_EQ(client.GetText("Ready"), "Ready");
    EXPECT_EQ(client.GetText("UninstName"), "AlbavistaV2");
    EXPECT_EQ(client.GetText("ERR_USER_ABORT"), "Process was aborted by user.");
    const std::string bytes = ReadWholeFile(ALBAVISTA_PROGRAM_DIR "/app.dat");
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the UTF-16 little-endian byte-order mark that TableFile also puts at the front of
    // each test file.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::u16string text = LeBytesToUtf16(bytes.substr(2));
    EXPECT_EQ(text.substr(0, 15), u"//Main dialog\r\n");
    EXPECT_EQ(text.substr(text.size() - 7), u"\r\n//End");
    // The built file is its source, every line ended by CR LF, the last one by nothing.
    std::u16string expected;
    // The expected text is the UTF-8 source with a CR put before each LF. Because the source ends
    // without a newline, the last line gets no CR LF.
    const std::string source = ReadWholeFile(ALBAVISTA_SOURCE_DIR "/common/app.dat.txt");
    for (const char16_t c : Utf8ToUtf16(source)) {
        if (c == u'\n') expected += u'\r';
        expected += c;
    }
    EXPECT_EQ(text, expected);
    // The Version entry is built from kGalleryVersion, so it does not come word for word from the
    // source text.
    EXPECT_EQ(client.GetText("Version"), std::string("Version ") + kGalleryVersion);
}

// Every key the code looks up exists in the shipped table, but for those that show the key itself.
TEST(TextTable, EveryKeyUsedInTheCodeIsShipped) {
    // These keys are looked up on purpose without a table entry, because GetText shows the key
    // itself for them.
    const std::set<std::string> shownAsKey = {"UserEmail", "Save", "Width: ", " Height: ", "Size: ",
                                              "Connecting", "Receiving", "Received"};
    const CProductClient client = Shipped();
    // Direct lookups and the builders' Text("...") helpers.
    const std::regex lookup(R"(\b(?:GetText|Text)\(\s*"((?:[^"\\]|\\.)*)\")");
    size_t found = 0;
    for (const char* folder : {"common", "platform", "app", "setup", "uninstaller", "promo", "website"}) {
        const std::filesystem::path root = std::filesystem::path(ALBAVISTA_SOURCE_DIR) / folder;
        // Source folders that are not present in this checkout are skipped rather than failing.
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string source = ReadWholeFile(entry.path().string());
            for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) {
                const std::string key = (*it)[1];
                ++found;
                if (shownAsKey.count(key)) continue;
                EXPECT_TRUE(client.m_mapText.count(key)) << key << " used in " << entry.path();
            }
        }
    }
    // This guards against the whole test passing only because the pattern stopped matching any
    // lookup.
    EXPECT_GT(found, 0u) << "no lookup found: the pattern no longer matches the code";
}

TEST(IntToString, Values) {
    EXPECT_EQ(CProductClient::IntToString(-5), "-5");
    // 3000000000 does not fit in 32 bits, so this case shows that IntToString takes a wider
    // integer.
    EXPECT_EQ(CProductClient::IntToString(3000000000LL), "3000000000");
    EXPECT_EQ(CProductClient::IntToString(0), "0");
}

TEST(ProductClient, ProgramFolderIsTheExecutablesFolder) {
    CProductClient client;
    client.SetProgramFolder();
    ASSERT_FALSE(client.m_strFolder.empty());
    EXPECT_EQ(client.m_strFolder.back(), '/');
    // The test executable itself is named common_tests, so finding it proves that the folder is
    // the one holding the running binary.
    EXPECT_TRUE(std::filesystem::exists(client.m_strFolder + "common_tests"));
}
