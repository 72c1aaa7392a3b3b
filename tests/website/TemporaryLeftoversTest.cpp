// Temporary files of requests killed while writing: known by name, removed by a later request once
// old enough, and then no longer served.
#include <gtest/gtest.h>

#include <filesystem>

#include "TemporaryLeftovers.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each row gives a name and whether IsOwnTemporaryName counts it as one of the program's temporary
// files when the index page is "index.html". Every false row differs from a true one in a single
// point: a five- or seven-character suffix, a '-' in the suffix, another index name, no leading
// dot, no suffix at all, or a base name the program does not write.
TEST(TemporaryLeftovers, OurTemporaryFilesAreKnownByName) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".index.html.Ab12Cd", true},
        {"..gallery.0123456789abcdef.Q1w2E3", true},
        {"..gallery.0123456789abcdef.done.XyZ123", true},
        {".login-failures.abcdef", true},
        {".0123456789abcdef0123456789abcdef.ZZZZZZ", true},
        {".index.html.Ab12C", false},
        {".index.html.Ab12Cde", false},
        {".index.html.Ab-2Cd", false},
        {".index.htm.Ab12Cd", false},
        {"index.html.Ab12Cd", false},
        {".gallery.0123456789abcdef", false},
        {".htaccess", false},
        {".photo.jpg.Ab12Cd", false},
        {"..Ab12Cd", false},
        {".login-failures", false},
        {".login-failures.lock", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsOwnTemporaryName(c.name, "index.html"), c.ours);
    }
    // With an empty index name, the bare dot-dot-suffix form still matches nothing.
    EXPECT_FALSE(IsOwnTemporaryName("..Ab12Cd", ""));
}

// Old temporary files of each kind, one fresh temporary file and three files of the site owner are
// laid out; a single later request must then remove exactly the old temporary ones.
TEST(TemporaryLeftovers, ALaterRequestRemovesOldOnesAndTheyAreServedNoMore) {
    const CSiteCopy site;
    const CLighttpd server(site);
    fs::create_directories(site.Path("conf/sessions"));
    fs::permissions(site.Path("conf/sessions"), fs::perms::owner_all);
    // The old time is a minute past kTemporaryLeftoverSeconds, so the age test cannot tie with the
    // clock of the request.
    const auto old =
        fs::file_time_type::clock::now() - std::chrono::seconds(kTemporaryLeftoverSeconds + 60);
    const struct {
        std::string path;
        bool old;
        bool removed;
    } files[] = {
        {"htdocs/photos/.index.html.Ab12Cd", true, true},
        {"htdocs/photos/..gallery.0123456789abcdef.done.XyZ123", true, true},
        {"htdocs/photos/..gallery.0123456789abcdef.Q1w2E3", true, true},
        {"conf/sessions/.login-failures.AbCdEf", true, true},
        // A temporary file that a request may still be writing.
        {"htdocs/photos/.index.html.Fresh1", false, false},
        // The site owner's files.
        {"htdocs/photos/.htaccess", true, false},
        {"htdocs/photos/notes.txt.Ab12Cd", true, false},
        {"htdocs/photos/.photo.jpg.Ab12Cd", true, false},
    };
    for (const auto& file : files) {
        WriteWholeFile(site.Path(file.path), "left over");
        // Files not backdated keep the write time of now, which stays younger than the leftover
        // age.
        if (file.old) fs::last_write_time(site.Path(file.path), old);
    }
    // Before the sweep the leftover is reachable by URL, which is why it must be removed and not
    // merely ignored.
    ASSERT_EQ(Get(server.Url("/photos/.index.html.Ab12Cd")).body, "left over")
        << "the web server hands out what lies in the folder";

    // A plain index request is enough to set off the sweep; no upload command is sent.
    EXPECT_EQ(Get(server.CgiUrl() + "?op=index").body, "INDEX");
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        // Only rows that are both old and of a temporary name are gone; the fresh one and the
        // owner's files remain.
        EXPECT_EQ(fs::exists(site.Path(file.path)), !file.removed);
    }
    // The web server may keep what it found in a folder for a moment; then the file is gone.
    for (const char* url :
         {"/photos/.index.html.Ab12Cd", "/photos/..gallery.0123456789abcdef.done.XyZ123"}) {
        SCOPED_TRACE(url);
        // Retried until the server answers 404, because the server may still serve what it found
        // in the folder for a moment.
        EXPECT_TRUE(WaitFor([&] { return Get(server.Url(url)).status == 404; }));
    }
}

}  // namespace
