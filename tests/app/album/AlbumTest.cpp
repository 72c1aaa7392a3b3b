// The album model: pairs, name and alias from the album strings, filling the list, load and save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Album.h"
#include "AlbumFileReader.h"
#include "AlbumFileWriter.h"
#include "TestFiles.h"

namespace {

using Strings = std::vector<std::string>;

// This album holds a name, an alias and a stale description. Each case shows which of them a load
// replaces and which it keeps.
CAlbum PreviousAlbum() {
    CAlbum album;
    album.m_strAlbumName = "old name";
    album.m_strAlias = "old alias";
    album.m_mapDescriptions["/old.jpg"] = "stale;0";
    return album;
}

}  // namespace

TEST(Album, PairsNameAndAliasFromTheStringCount) {
    struct Case {
        Strings strings;
        std::map<std::string, std::string> map;
        std::vector<std::string> paths;
        std::string name;
        std::string alias;
        bool hasName;
        bool hasAlias;
    };
    // Strings form path and value pairs. With an odd count the last string is the name. With a
    // nonzero even count the last two are the name and the alias. A missing name or alias keeps
    // the old one, while the description map is always rebuilt, so "/old.jpg" is dropped. A
    // repeated path keeps its later value in the map but appears twice in the list.
    const Case cases[] = {
        {{}, {}, {}, "old name", "old alias", false, false},
        {{"N"}, {}, {}, "N", "old alias", true, false},
        {{"N", "A"}, {}, {}, "N", "A", true, true},
        {{"/a", "x;90", "N"}, {{"/a", "x;90"}}, {"/a"}, "N", "old alias", true, false},
        {{"/a", "x;90", "N", "A"}, {{"/a", "x;90"}}, {"/a"}, "N", "A", true, true},
        {{"/a", "1", "/b", "2", "N"},
         {{"/a", "1"}, {"/b", "2"}},
         {"/a", "/b"},
         "N",
         "old alias",
         true,
         false},
        {{"/a", "1", "/a", "2", "N", "A"}, {{"/a", "2"}}, {"/a", "/a"}, "N", "A", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings.size());
        CAlbum album = PreviousAlbum();
        // ApplyAlbumFile only fills the map, the name and the alias; the items appear after
        // FillList.
        const AlbumLoadInfo info = album.ApplyAlbumFile({9, c.strings});
        album.FillList();
        EXPECT_EQ(album.m_nReserved, 9);
        EXPECT_EQ(album.m_mapDescriptions, c.map);
        std::vector<std::string> paths;
        for (const AlbumItem& item : album.m_items) paths.push_back(item.path);
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(info.pairCount, c.paths.size());
        EXPECT_EQ(album.m_strAlbumName, c.name);
        EXPECT_EQ(album.m_strAlias, c.alias);
        EXPECT_EQ(info.hasName, c.hasName);
        EXPECT_EQ(info.hasAlias, c.hasAlias);
        // The raw strings are kept as read, whatever the pairing made of them.
        EXPECT_EQ(album.m_listAlbum, c.strings);
    }
}

TEST(Album, FillListTakesTheAngleFromEachValueAndAppends) {
    CAlbum album;
    // FillList appends after this existing item instead of clearing the list.
    album.m_items.push_back({"/kept.jpg", 180});
    (void)album.ApplyAlbumFile(
        {0, {"/a.jpg", "a;b;90", "/b.jpg", "Hi", "/c.avi", "", "/d.jpg", "270", "N", "A"}});
    album.FillList();
    ASSERT_EQ(album.m_items.size(), 5u);
    // The kept item keeps its 180. "a;b;90" gives 90, while "Hi" and the empty value give 0
    // because no number follows a semicolon, and a bare "270" gives 270.
    const int32_t angles[] = {180, 90, 0, 0, 270};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(album.m_items[i].angle, angles[i]) << i;
    EXPECT_EQ(album.m_items[1].path, "/a.jpg");
}

TEST(Album, BuildsTheStringsInListOrder) {
    CAlbum album;
    album.m_items = {{"/b.jpg", 0}, {"/a.jpg", 90}, {"/twin.jpg", 270}};
    album.m_mapDescriptions = {{"/a.jpg", "A;90"}, {"/b.jpg", ""}, {"/gone.jpg", "x;0"}};
    album.m_strAlbumName = "Trip";
    // The pairs follow m_items, not the map's sorted order. An item with no value gets ";" plus
    // its angle, as in ";270". A stored value stays as it is, even the empty one. A map entry with
    // no item, such as "/gone.jpg", is left out. The empty alias still adds a final "".
    EXPECT_EQ(album.BuildAlbumStrings(),
              (Strings{"/b.jpg", "", "/a.jpg", "A;90", "/twin.jpg", ";270", "Trip", ""}));
}

TEST(Album, SavesTheWorkedExampleAndLoadsItBack) {
    TempFolder tmp;
    CAlbum album;
    album.m_items = {{"C:\\a.jpg", 90}};
    album.m_mapDescriptions["C:\\a.jpg"] = "Hi;90";
    album.m_strAlbumName = "Trip";
    // Saving also stores the strings it wrote in m_listAlbum.
    ASSERT_TRUE(album.SaveAlbum(tmp / "a.gal").ok());
    EXPECT_EQ(ReadWholeFile(tmp / "a.gal"),
              ReadWholeFile(std::string(ALBAVISTA_TEST_DATA) + "/album-worked-example.gal"));
    EXPECT_EQ(album.m_listAlbum, (Strings{"C:\\a.jpg", "Hi;90", "Trip", ""}));

    CAlbum loaded;
    Result<AlbumLoadInfo> info = loaded.LoadAlbum(tmp / "a.gal");
    ASSERT_TRUE(info.ok());
    // LoadAlbum fills the map and the name, but leaves m_items empty until FillList runs.
    EXPECT_TRUE(loaded.m_items.empty());  // loading leaves the list to FillList
    loaded.FillList();
    ASSERT_EQ(loaded.m_items.size(), 1u);
    EXPECT_EQ(loaded.m_items[0].angle, 90);
    EXPECT_EQ(loaded.m_mapDescriptions, album.m_mapDescriptions);
    EXPECT_EQ(loaded.m_strAlbumName, "Trip");
}

TEST(Album, EightBitFileIsSavedAgainWithTheMarker) {
    TempFolder tmp;
    CAlbum album;
    ASSERT_TRUE(album.OpenAlbum(std::string(ALBAVISTA_TEST_DATA) + "/album-8bit.gal").ok());
    ASSERT_TRUE(album.SaveAlbum(tmp / "again.gal").ok());
    // A file read with 8-bit strings is written back in the writer's wide form.
    EXPECT_EQ(ReadWholeFile(tmp / "again.gal"),
              SerializeAlbumFile({0, {"/fotos/K\xC3\xA4se.jpg", "Caf\xC3\xA9;180", "Trip", "x"}}));
    EXPECT_EQ(album.m_items[0].angle, 180);
}

TEST(Album, FailedLoadOrOpenLeavesTheAlbumAsItWas) {
    TempFolder tmp;
    const std::string whole =
        ReadWholeFile(std::string(ALBAVISTA_TEST_DATA) + "/album-worked-example.gal");
    // The file is cut to 40 of its 64 bytes, so the reader fails partway through the strings.
    WriteWholeFile(tmp / "cut.gal", whole.substr(0, 40));
    mkdir((tmp / "folder.gal").c_str(), 0755);
    const std::string paths[] = {tmp / "cut.gal", tmp / "missing.gal", tmp / "folder.gal"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CAlbum album = PreviousAlbum();
        album.m_items = {{"/old.jpg", 90}};
        album.m_nReserved = 4;
        album.m_listAlbum = {"kept"};
        // A cut file, a missing file and a folder each fail, and the message starts with the path.
        const Result<AlbumLoadInfo> loaded = album.LoadAlbum(path);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().message.rfind(path + ": ", 0), 0u) << loaded.error().message;
        const Result<AlbumLoadInfo> opened = album.OpenAlbum(path);
        ASSERT_FALSE(opened.ok());
        // After either call, every field is exactly as it was before.
        EXPECT_EQ(album.m_items.size(), 1u);
        EXPECT_EQ(album.m_mapDescriptions.size(), 1u);
        EXPECT_EQ(album.m_strAlbumName, "old name");
        EXPECT_EQ(album.m_strAlias, "old alias");
        EXPECT_EQ(album.m_nReserved, 4);
        EXPECT_EQ(album.m_listAlbum, Strings{"kept"});
    }
}

TEST(Album, OpenReplacesTheListAndReportsNameAndAlias) {
    TempFolder tmp;
    WriteWholeFile(tmp / "three.gal", SerializeAlbumFile({0, {"/n.jpg", "new;270", "New"}}));
    CAlbum album = PreviousAlbum();
    album.m_items = {{"/old.jpg", 90}};
    // OpenAlbum drops the old items and fills the list from the file. With three strings the alias
    // keeps its old value.
    const Result<AlbumLoadInfo> info = album.OpenAlbum(tmp / "three.gal");
    ASSERT_TRUE(info.ok());
    EXPECT_TRUE(info.value().hasName);
    EXPECT_FALSE(info.value().hasAlias);
    ASSERT_EQ(album.m_items.size(), 1u);
    EXPECT_EQ(album.m_items[0].path, "/n.jpg");
    EXPECT_EQ(album.m_items[0].angle, 270);
    EXPECT_EQ(album.m_mapDescriptions, (std::map<std::string, std::string>{{"/n.jpg", "new;270"}}));
    EXPECT_EQ(album.m_strAlbumName, "New");
    EXPECT_EQ(album.m_strAlias, "old alias");
}

TEST(Album, SaveLeavesAReadOnlyFileAlone) {
    TempFolder tmp;
    WriteWholeFile(tmp / "ro.gal", "precious");
    // Mode 0444 makes the file read-only for its owner.
    chmod((tmp / "ro.gal").c_str(), 0444);
    CAlbum album;
    const Status saved = album.SaveAlbum(tmp / "ro.gal");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, ErrorCode::kPermissionDenied);
    EXPECT_EQ(saved.error().message, tmp / "ro.gal" + ": the file is read-only");
    // The refused save leaves the old content in place.
    EXPECT_EQ(ReadWholeFile(tmp / "ro.gal"), "precious");
}

TEST(Album, SaveKeepsPermissionsAndFailsInAMissingFolder) {
    TempFolder tmp;
    WriteWholeFile(tmp / "mine.gal", "old");
    // Saving over an existing file must keep its 0600 mode. The empty album then writes the
    // 22-byte empty file.
    chmod((tmp / "mine.gal").c_str(), 0600);
    CAlbum album;
    ASSERT_TRUE(album.SaveAlbum(tmp / "mine.gal").ok());
    struct stat st {};
    ASSERT_EQ(stat((tmp / "mine.gal").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadWholeFile(tmp / "mine.gal"),
              ReadWholeFile(std::string(ALBAVISTA_TEST_DATA) + "/album-empty.gal"));

    const Status failed = album.SaveAlbum(tmp / "no/such/folder.gal");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message.rfind(tmp / "no/such/folder.gal: ", 0), 0u);
}
