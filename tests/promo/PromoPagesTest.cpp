// The shipped promotion pages as the build stages them: 8-bit text with CR LF, the structure
// every page shares, the pictures and their sizes, and the style sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "TestFiles.h"

namespace {

// The pages as the build stages them lie in adv below the program folder; every path checked here
// starts from it.
const std::string kAdv = std::string(ALBAVISTA_PROGRAM_DIR) + "/adv/";

// The zero default is what PictureSize returns when the header is neither a GIF nor a JPEG frame
// it can find, so such a file fails the size comparisons.
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// The cast through unsigned char gives 0 to 255, so bytes above 0x7F never come out negative. at()
// throws for an index past the end.
int Byte(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes.at(at));
}

/// The size in a GIF's logical screen descriptor, or in a JPEG's first start-of-frame marker.
Size PictureSize(const std::string& bytes) {
    // In a GIF, width and height are 16-bit little-endian at offsets 6 to 9. For example, 0x20
    // 0x02 at 6 and 7 give 0x20 | 0x02 << 8 = 544.
    if (bytes.compare(0, 6, "GIF89a") == 0 || bytes.compare(0, 6, "GIF87a") == 0) {
        return {Byte(bytes, 6) | Byte(bytes, 7) << 8, Byte(bytes, 8) | Byte(bytes, 9) << 8};
    }
    if (Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) return {};
    // Each JPEG segment is FF, a marker and a big-endian length that counts the two length bytes
    // but not FF and the marker, hence the step of 2 + length. The at + 9 bound keeps the reads up
    // to at + 8 inside the data.
    for (size_t at = 2; at + 9 < bytes.size();) {
        if (Byte(bytes, at) != 0xFF) return {};
        const int marker = Byte(bytes, at + 1);
        const size_t length = static_cast<size_t>(Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3));
        // Markers C0 to C3 are start-of-frame. After the length comes one precision byte, then the
        // height at at + 5 and 6 and the width at at + 7 and 8; the width is returned first.
        if (marker >= 0xC0 && marker <= 0xC3) {
            return {Byte(bytes, at + 7) << 8 | Byte(bytes, at + 8),
                    Byte(bytes, at + 5) << 8 | Byte(bytes, at + 6)};
        }
        at += 2 + length;
    }
    return {};
}

// Only capture group 1 of each match is kept, in order of appearance.
std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression);
         it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

std::string FirstMatch(const std::string& text, const std::string& pattern) {
    const std::vector<std::string> found = AllMatches(text, pattern);
    // No match gives an empty string, which callers treat as absence.
    return found.empty() ? std::string() : found.front();
}

// Only tab, CR, LF and printable ASCII 0x20 to 0x7E are accepted. Every LF must follow a CR and
// every CR must precede an LF.
void ExpectPlainTextWithCrLf(const std::string& path) {
    SCOPED_TRACE(path);
    const std::string text = ReadWholeFile(path);
    ASSERT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F))
            << "byte " << int(c) << " at " << i;
        if (c == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
        }
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
        }
    }
    // The last two bytes must be CR LF, so the file ends with a line break.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace

// A picture's own size and the size the page places it at can differ. Page 1's picture is 309×280
// but placed with width 280 alone; page 2's is placed with no size attributes at all.
TEST(PromoPagesTest, FourPagesWithTheSharedStructure) {
    struct Page {
        std::string tableWidth, leftWidth, rightWidth;
        Size picture;        // the picture file's own size
        std::string placed;  // how the page places it
        bool formatList;
    };
    const Page pages[] = {
        {"585", "304", "269", {289, 260}, R"( width="289" height="260")", true},
        {"586", "298", "290", {309, 280}, R"( width="280")", true},
        {"585", "406", "167", {400, 242}, "", false},
        {"585", "408", "165", {446, 239}, R"( width="400")", true},
    };
    // Names and pictures are collected so the end can check that the four pages share none.
    std::set<std::string> pictures;
    std::set<std::string> names;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("page " + std::to_string(k));
        const Page& expected = pages[k];
        const std::string path = kAdv + std::to_string(k) + ".html";
        ExpectPlainTextWithCrLf(path);
        const std::string html = ReadWholeFile(path);

        EXPECT_NE(html.find(R"(<link type="text/css" rel="stylesheet" href="./css/qzx.css">)"),
                  std::string::npos);
        const std::string name = FirstMatch(html, "<title>([^<]+)</title>");
        ASSERT_FALSE(name.empty());
        names.insert(name);
        // Exactly one table tag per page, whatever its attributes.
        EXPECT_EQ(AllMatches(html, "<table ([^>]*)>").size(), 1u);
        EXPECT_EQ(FirstMatch(html, R"re(<table class="all" width="(\d+)")re"), expected.tableWidth);
        // Exactly two sized cells, left then right, with the widths given for the page.
        EXPECT_EQ(AllMatches(html, R"re(<td width="(\d+)")re"),
                  (std::vector<std::string>{expected.leftWidth, expected.rightWidth}));
        EXPECT_NE(html.find("<center>"), std::string::npos);

        // The heading, and below it the separator line.
        const std::string installer = FirstMatch(
            html, R"re(<a class="none" href="([^"]+)"><h1 class="top">)re" + name + "</h1></a>");
        // rfind with position 0 tests only for the prefix: the installer link must start with the
        // site address.
        EXPECT_EQ(installer.rfind("http://www.tessaray.example/", 0), 0u);
        EXPECT_NE(html.find(R"(<img src="./i/line.gif" height="1" border="0")"), std::string::npos);

        // The picture beside the description.
        const std::string picture = FirstMatch(
            html, R"re(<img src="./i/([^"]+)")re" + expected.placed + " alt=\"" + name + "\">");
        ASSERT_FALSE(picture.empty());
        pictures.insert(picture);
        EXPECT_EQ(PictureSize(ReadWholeFile(kAdv + "i/" + picture)), expected.picture);
        // Page 2's picture must be a JPEG and the others GIFs, matching the formats PictureSize
        // reads.
        EXPECT_EQ(picture.substr(picture.size() - 4), k == 2 ? ".jpg" : ".gif");
        EXPECT_NE(html.find(R"(<p class="basic">)"), std::string::npos);
        EXPECT_EQ(html.find("<li>") != std::string::npos, expected.formatList);
        if (k == 1) {
            // On page 1 the list opens before the first paragraph closes.
            EXPECT_LT(html.find("<ul>"), html.find("</p>"));
        }
        if (k == 2) {
            EXPECT_NE(html.find(R"(<p class="basic"><b>)"), std::string::npos);
        }

        // "Learn more" opens the product's page in a new window; the download line leads to
        // the heading's installer.
        const std::string learnMore = FirstMatch(
            html,
            R"re(<a class="bold" target="_blank" href="([^"]+)">Click here to learn more about )re" +
                name + R"re(\.</a>)re");
        EXPECT_EQ(learnMore.rfind("http://www.tessaray.example/", 0), 0u);
        // "Learn more" must lead elsewhere than the heading's installer.
        EXPECT_NE(learnMore, installer);
        // The download line must point at the same address as the heading link, with a size such
        // as "1.2 MB" in its text.
        EXPECT_EQ(
            FirstMatch(
                html,
                R"re(<a class="bold" href="([^"]+)">Click here to download the installation of the program \([0-9.]+ [KM]B\)</a>)re"),
            installer);
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(pictures.size(), 4u);
}

TEST(PromoPagesTest, TheSeparatorAndTheSpareStripHaveTheirSizes) {
    EXPECT_EQ(PictureSize(ReadWholeFile(kAdv + "i/line.gif")), (Size{544, 1}));
    EXPECT_EQ(PictureSize(ReadWholeFile(kAdv + "i/0.gif")), (Size{1, 97}));
    // Six pictures in all.
    size_t count = 0;
    // Every directory entry is counted, subfolders included. Six equals the four distinct page
    // pictures plus line.gif and 0.gif, whose sizes differ from theirs.
    for (const auto& entry : std::filesystem::directory_iterator(kAdv + "i")) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 6u);
}

TEST(PromoPagesTest, TheStyleSheetHasEveryRule) {
    const std::string path = kAdv + "css/qzx.css";
    ExpectPlainTextWithCrLf(path);
    std::string css = ReadWholeFile(path);
    // Runs of whitespace, CR LF included, become one space, so the rules match however the sheet
    // is laid out.
    css = std::regex_replace(css, std::regex(R"(\s+)"), " ");
    const std::string fonts = "font-family: Geneva, Arial, Helvetica, sans-serif;";
    // The rules that end in a space rather than "}" continue with the shared font list.
    const char* rules[] = {
        "body { text-align: center; }",
        "table.all { border: 1px solid #000000; }",
        "h1.top { color: #000000; font-size: 18px; margin: 10px 0px 0px 20px; ",
        "p.basic { margin: 10px 5px 0px 10px; text-align: justify; font-size: 12px; ",
        "li { text-align: justify; font-size: 12px; ",
        "a.none { text-decoration: none; font-weight: bold; color: #0000FF; }",
        "a.bold { font-weight: bold; color: #800000; font-size: 13px; ",
    };
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        EXPECT_NE(css.find(rule), std::string::npos);
    }
    size_t fontLists = 0;
    // Searching again from at + 1 counts each occurrence once. Four is one font list for each open
    // rule: h1.top, p.basic, li and a.bold.
    for (size_t at = css.find(fonts); at != std::string::npos; at = css.find(fonts, at + 1)) {
        ++fontLists;
    }
    EXPECT_EQ(fontLists, 4u);
}
