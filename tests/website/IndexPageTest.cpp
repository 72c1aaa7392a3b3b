// The index page: rows, titles, dates, order and escaping.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "IndexPage.h"
#include "LocalSite.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Widens each ASCII character to two bytes, the character then a zero byte, so "Ti" becomes
// 'T',0,'i',0. Page titles are only read from page1.html in this little-endian 16-bit form; the
// "8-bit title" case below expects plain bytes to give no title.
std::string Utf16Le(const std::string& ascii) {
    std::string bytes;
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// Builds a time at local noon; tm_isdst = -1 lets mktime choose daylight saving itself, and noon
// keeps a one-hour shift from moving the date, so (2007, 3, 5) formats as "05-03-2007".
time_t LocalTime(int year, int month, int day) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class IndexPageTest : public ::testing::Test {
protected:
    // Makes a gallery folder under HTDOCS and sets its time, which decides both the row's place in
    // the table and the date it shows.
    void Gallery(const std::string& name, time_t modified) {
        fs::create_directories(m_site.Htdocs() + name);
        SetTime(name, modified);
    }
    // Sets access and modification time alike; utime's result is not checked.
    void SetTime(const std::string& name, time_t modified) {
        const struct utimbuf times {modified, modified};
        ::utime((m_site.Htdocs() + name).c_str(), &times);
    }
    // Renders index.html from the site's templates with "/photos/" as root URI and returns the
    // written file; a failed build is only an EXPECT, so the file is still read.
    std::string Build() {
        const Status built = CIndexPage(m_site.Htdocs(), m_site.Htdocs() + "templates/", "index.html", "/photos/").CreateIndex();
        EXPECT_TRUE(built.ok());
        return ReadWholeFile(m_site.Htdocs() + "index.html");
    }
    // Mirrors the indexrow.html template that CLocalSite writes, with <Root> as "/photos/" and
    // <Dir>, <Name> and <Date> filled in.
    static std::string Row(const std::string& name, const std::string& dir, const std::string& date) {
        return "<tr><td><a href=/photos/" + dir + ">" + name + "</a><td>" + date + "<td><input name=" + dir +
               " type=image src=/remove.gif onClick=\"return login('" + dir + "');\"></td></tr>\n";
    }
    CLocalSite m_site;
};

// With no gallery, <Content> is empty and only the index template's own text remains.
TEST_F(IndexPageTest, NoGalleriesGiveAnEmptyTable) { EXPECT_EQ(Build(), "<table>\n</table>\n"); }

// Rows come oldest first by folder time, not by name: GAL2 (5th), GAL1 (6th), GAL3 (7th); "other"
// does not begin with GAL and gets no row.
TEST_F(IndexPageTest, RowsAreOrderedByModificationTime) {
    Gallery("GAL2", LocalTime(2007, 3, 5));
    Gallery("GAL1", LocalTime(2007, 3, 6));
    Gallery("GAL3", LocalTime(2007, 3, 7));
    fs::create_directories(m_site.Htdocs() + "other");
    EXPECT_EQ(Build(), "<table>\n" + Row("GAL2", "GAL2", "05-03-2007") + Row("GAL1", "GAL1", "06-03-2007") +
                           Row("GAL3", "GAL3", "07-03-2007") + "</table>\n");
}

TEST_F(IndexPageTest, TitlesComeFromPage1ThenTheAlbumNameThenTheFolder) {
    Gallery("GAL1", LocalTime(2007, 3, 5));
    WriteWholeFile(m_site.Htdocs() + "GAL1/page1.html",
                   Utf16Le("<html>\n<head><title>Trip</title></head>\n<title>Later</title>"));
    Gallery("GAL2", LocalTime(2007, 3, 6));
    WriteWholeFile(m_site.Htdocs() + "GAL2/title", "Summer <b>& \"friends\"</b>");
    Gallery("GAL3", LocalTime(2007, 3, 7));
    WriteWholeFile(m_site.Htdocs() + "GAL3/page1.html", Utf16Le("</title><title>"));
    // Writing the title files changed the folders' times, so they are set again: 5 + (name[3] -
    // '1') gives the 5th, 6th and 7th for GAL1, GAL2, GAL3.
    for (const char* name : {"GAL1", "GAL2", "GAL3"}) SetTime(name, LocalTime(2007, 3, 5 + (name[3] - '1')));
    // GAL1 takes the first <title> of page1.html, GAL2 its HTML-escaped "title" file, and GAL3,
    // whose close tag comes before its open tag, falls back to the folder name.
    EXPECT_EQ(Build(), "<table>\n" + Row("Trip", "GAL1", "05-03-2007") +
                           Row("Summer &lt;b&gt;&amp; &quot;friends&quot;&lt;/b&gt;", "GAL2", "06-03-2007") +
                           Row("GAL3", "GAL3", "07-03-2007") + "</table>\n");
}

TEST_F(IndexPageTest, AnAliasBeginningWithGalIsARowWithItsTargetsDate) {
    Gallery("GAL1", LocalTime(2007, 3, 5));
    fs::create_directory_symlink("GAL1", m_site.Htdocs() + "GALLERY 'x'");
    const std::string page = Build();
    // The link's name is HTML-escaped in the text and percent-encoded in the link, and its date is
    // its target's; find is used because both rows share one date and their order is not checked.
    EXPECT_NE(page.find(Row("GALLERY &#39;x&#39;", "GALLERY%20%27x%27", "05-03-2007")), std::string::npos) << page;
    EXPECT_NE(page.find(Row("GAL1", "GAL1", "05-03-2007")), std::string::npos);
}

// HTDOCS points at a folder that does not exist, so listing it fails and CreateIndex reports an
// error.
TEST_F(IndexPageTest, AnHtdocsThatCannotBeListedFails) {
    const Status built = CIndexPage(m_site.Root() + "/missing/", m_site.Htdocs() + "templates/", "index.html", "/photos/")
                             .CreateIndex();
    EXPECT_FALSE(built.ok());
}

TEST_F(IndexPageTest, MissingTemplatesGiveAnEmptyPage) {
    Gallery("GAL1", LocalTime(2007, 3, 5));
    // Without templates the page is written empty even though a gallery exists.
    fs::remove_all(m_site.Htdocs() + "templates");
    EXPECT_EQ(Build(), "");
}

TEST(PageTitleTest, Titles) {
    TempFolder folder;
    const struct {
        const char* why;
        std::string bytes;
        std::string title;
    } cases[] = {
        {"title", Utf16Le("<title>Trip</title>"), "Trip"},
        {"first line with both", Utf16Le("<title>\n<title>A</title>\n<title>B</title>"), "A"},
        {"close before open", Utf16Le("</title>x<title>"), ""},
        {"8-bit title", "<title>Trip</title>", ""},
        {"no title", Utf16Le("<html></html>"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        WriteWholeFile(folder / "page1.html", c.bytes);
        // Only a title opened and closed on one line counts, the first such line winning; a
        // missing file gives "" as well.
        EXPECT_EQ(GetPageTitle(folder / "page1.html"), c.title);
    }
    EXPECT_EQ(GetPageTitle(folder / "missing.html"), "");
    // Dates are day-month-year with two-digit day and month.
    EXPECT_EQ(FormatDirDate(LocalTime(2007, 3, 5)), "05-03-2007");
}

}  // namespace
