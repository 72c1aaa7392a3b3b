// The album's editing operations as the main window uses them: what each changes, what it selects
// afterwards and whether it is an autosave point.
#include <gtest/gtest.h>

#include "Album.h"
#include "AlbumAutosave.h"
#include "AlbumFileReader.h"
#include "TestFiles.h"

namespace {

using Strings = std::vector<std::string>;
using Map = std::map<std::string, std::string>;

// The items' paths in list order, without angles or values.
Strings Paths(const CAlbum& album) {
    Strings paths;
    for (const AlbumItem& item : album.m_items) paths.push_back(item.path);
    return paths;
}

// An album of the given paths, each with the value "<file name>;<angle>" and angle 0 unless set.
CAlbum AlbumOf(const Strings& paths, std::vector<int32_t> angles = {}) {
    // For example AlbumOf({"/p/a.jpg"}, {90}) gives one item at angle 90 with the value
    // "a.jpg;90"; paths without an angle get 0.
    CAlbum album;
    for (size_t i = 0; i < paths.size(); ++i) {
        const int32_t angle = i < angles.size() ? angles[i] : 0;
        album.m_items.push_back({paths[i], angle});
        album.m_mapDescriptions[paths[i]] =
            std::string(FileNameOf(paths[i])) + ";" + std::to_string(angle);
    }
    return album;
}

}  // namespace

// Every add is a save point, even an empty one. New entries go after the old ones in the order
// given, with angle 0 and the empty value; firstAdded is the old count and addedCount the number
// appended. A path already listed, or given twice in one add, is kept once and named in
// duplicates.
TEST(AlbumEditing, AddAppendsNewPathsWithTheEmptyValueAndReportsDuplicates) {
    struct Case {
        const char* name;
        Strings before;
        Strings added;
        Strings after;
        Strings duplicates;
    };
    const Case cases[] = {
        {"into an empty album", {}, {"/p/a.jpg", "/p/b.avi"}, {"/p/a.jpg", "/p/b.avi"}, {}},
        {"nothing chosen", {"/p/a.jpg"}, {}, {"/p/a.jpg"}, {}},
        {"exact duplicate",
         {"/p/a.jpg"},
         {"/p/a.jpg", "/p/c.jpg"},
         {"/p/a.jpg", "/p/c.jpg"},
         {"/p/a.jpg"}},
        // On this file system case matters and one name may begin with another: both are new.
        {"other case and longer name",
         {"/p/a.jpg", "/p/b.jpg.bak"},
         {"/p/A.jpg", "/p/b.jpg", "/p/a.jp"},
         {"/p/a.jpg", "/p/b.jpg.bak", "/p/A.jpg", "/p/b.jpg", "/p/a.jp"},
         {}},
        {"twice in one add", {}, {"/p/x.mov", "/p/x.mov"}, {"/p/x.mov"}, {"/p/x.mov"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old entries get angle 90 so they can be told apart from new ones, which must come in at
        // 0.
        CAlbum album = AlbumOf(c.before, std::vector<int32_t>(c.before.size(), 90));
        const Map valuesBefore = album.m_mapDescriptions;
        const AlbumAddResult result = album.AddFiles(c.added);
        EXPECT_TRUE(result.mustSave);
        EXPECT_EQ(Paths(album), c.after);
        EXPECT_EQ(result.firstAdded, c.before.size());
        EXPECT_EQ(result.addedCount, c.after.size() - c.before.size());
        EXPECT_EQ(result.duplicates, c.duplicates);
        for (size_t i = 0; i < album.m_items.size(); ++i) {
            const AlbumItem& item = album.m_items[i];
            if (i < c.before.size()) {
                EXPECT_EQ(item.angle, 90);
                EXPECT_EQ(album.m_mapDescriptions.at(item.path), valuesBefore.at(item.path));
            } else {
                EXPECT_EQ(item.angle, 0);
                EXPECT_EQ(album.m_mapDescriptions.at(item.path), "");
            }
        }
    }
}

// After a removal the same index stays selected, which now holds the next entry, except when the
// last went, where the new last is selected; removing the only entry leaves no selection. The
// removed path's value must leave the map too.
TEST(AlbumEditing, RemoveTakesTheValueAndSelectsTheNeighbour) {
    struct Case {
        const char* name;
        size_t count;
        AlbumSelection selected;
        Strings after;
        AlbumSelection selection;
    };
    const Case cases[] = {
        {"middle", 3, 1, {"/0.jpg", "/2.jpg"}, 1},
        {"first", 3, 0, {"/1.jpg", "/2.jpg"}, 0},
        {"last selects the new last", 3, 2, {"/0.jpg", "/1.jpg"}, 1},
        {"only entry", 1, 0, {}, std::nullopt},
        {"nothing selected", 2, std::nullopt, {"/0.jpg", "/1.jpg"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings paths;
        for (size_t i = 0; i < c.count; ++i) paths.push_back("/" + std::to_string(i) + ".jpg");
        CAlbum album = AlbumOf(paths);
        const AlbumEditResult result = album.RemoveItem(c.selected);
        EXPECT_TRUE(result.mustSave);  // also with nothing selected
        EXPECT_EQ(result.changed, c.selected.has_value());
        EXPECT_EQ(Paths(album), c.after);
        EXPECT_EQ(result.selection, c.selection);
        EXPECT_EQ(album.m_mapDescriptions.size(), c.after.size());
        if (c.selected) {
            EXPECT_EQ(album.m_mapDescriptions.count(paths[*c.selected]), 0u);
        }
    }
}

// The map holds one value per path, so removing one of two twins erases the value they share: the
// other keeps its own angle 180 but is written with an empty description, as ";180".
TEST(AlbumEditing, RemovingOneOfTwinPathsKeepsTheOtherWithItsAngle) {
    CAlbum album;
    (void)album.ApplyAlbumFile({0, {"/t.jpg", "one;90", "/t.jpg", "two;180", "N", ""}});
    album.FillList();
    (void)album.RemoveItem(0);
    EXPECT_EQ(album.BuildAlbumStrings(), (Strings{"/t.jpg", ";180", "N", ""}));
}

// Up and Down swap the selected entry with its neighbour and the selection follows it. Up on the
// top entry, Down on the bottom one, or either with nothing selected changes nothing and is no
// save point, and the selection stays.
TEST(AlbumEditing, UpAndDownMoveTheSelectedEntryWithItsAngle) {
    struct Case {
        const char* name;
        bool up;
        AlbumSelection selected;
        Strings after;
        AlbumSelection selection;
        bool moved;
    };
    const Case cases[] = {
        {"up from the middle", true, 1, {"/b", "/a", "/c"}, 0, true},
        {"up from the last", true, 2, {"/a", "/c", "/b"}, 1, true},
        {"up on the first", true, 0, {"/a", "/b", "/c"}, 0, false},
        {"up with nothing", true, std::nullopt, {"/a", "/b", "/c"}, std::nullopt, false},
        {"down from the first", false, 0, {"/b", "/a", "/c"}, 1, true},
        {"down from the middle", false, 1, {"/a", "/c", "/b"}, 2, true},
        {"down on the last", false, 2, {"/a", "/b", "/c"}, 2, false},
        {"down with nothing", false, std::nullopt, {"/a", "/b", "/c"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Distinct angles 0, 90 and 270 let the loop below check that each angle moved with its
        // path.
        CAlbum album = AlbumOf({"/a", "/b", "/c"}, {0, 90, 270});
        const AlbumEditResult result = c.up ? album.MoveUp(c.selected) : album.MoveDown(c.selected);
        EXPECT_EQ(Paths(album), c.after);
        EXPECT_EQ(result.selection, c.selection);
        EXPECT_EQ(result.changed, c.moved);
        EXPECT_EQ(result.mustSave, c.moved);
        for (const AlbumItem& item : album.m_items) {
            const int32_t expected = item.path == "/a" ? 0 : item.path == "/b" ? 90 : 270;
            EXPECT_EQ(item.angle, expected) << item.path;
        }
    }
}

// The key is the file name after the last slash, or the whole text when there is none, compared as
// UTF-16 code units: "A" (0x41) comes before "a" (0x61) and "B" before "a". Equal names keep their
// order. Sorting is never a save point by itself and leaves the values as they were.
TEST(AlbumEditing, SortComparesFileNamesAsUtf16CodeUnits) {
    struct Case {
        const char* name;
        Strings before;
        Strings after;
    };
    const Case cases[] = {
        {"upper case first",
         {"/x/b.jpg", "/y/A.jpg", "/z/a.jpg"},
         {"/y/A.jpg", "/z/a.jpg", "/x/b.jpg"}},
        {"B before a", {"/a.jpg", "/B.jpg"}, {"/B.jpg", "/a.jpg"}},
        {"folders do not count",
         {"/z/1.jpg", "/a/2.jpg", "/m/0.jpg"},
         {"/m/0.jpg", "/z/1.jpg", "/a/2.jpg"}},
        {"equal names keep their order",
         {"/2/same.jpg", "/1/same.jpg", "/0/a.jpg"},
         {"/0/a.jpg", "/2/same.jpg", "/1/same.jpg"}},
        {"no slash: the whole text", {"b", "a"}, {"a", "b"}},
        // U+1F600 is a surrogate pair (D83D DE00) in UTF-16 and sorts before U+FF21, although its
        // UTF-8 bytes sort after.
        {"beyond U+FFFF before U+FF21",
         {"/\xEF\xBC\xA1.jpg", "/\xF0\x9F\x98\x80.jpg"},
         {"/\xF0\x9F\x98\x80.jpg", "/\xEF\xBC\xA1.jpg"}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> angles;
        // Each angle is 90 times the starting index, so after the sort an item's angle tells where
        // it came from.
        for (size_t i = 0; i < c.before.size(); ++i) angles.push_back(static_cast<int32_t>(i) * 90);
        CAlbum album = AlbumOf(c.before, angles);
        const Map values = album.m_mapDescriptions;
        const AlbumEditResult result = album.SortByFileName(std::nullopt);
        EXPECT_FALSE(result.mustSave);
        EXPECT_EQ(Paths(album), c.after);
        EXPECT_EQ(result.changed, c.before != c.after);
        EXPECT_EQ(album.m_mapDescriptions, values);
        for (const AlbumItem& item : album.m_items) {
            const size_t was = static_cast<size_t>(
                std::find(c.before.begin(), c.before.end(), item.path) - c.before.begin());
            EXPECT_EQ(item.angle, static_cast<int32_t>(was) * 90) << item.path;
        }
    }
}

TEST(AlbumEditing, SortKeepsTheSelectionUnlessTheSelectedEntryWasTakenOut) {
    // Before: c, a, d, b. The exchange passes take c and d out of their places (a smaller name
    // follows each); a and b only move because others were taken out around them.
    struct Case {
        AlbumSelection selected;
        AlbumSelection selection;
    };
    // Each case gives the selected index and the expected selection after the sort: a at 1 becomes
    // 0 and b at 3 becomes 1, while c and d lose the selection.
    const Case cases[] = {
        {0, std::nullopt}, {1, 0}, {2, std::nullopt}, {3, 1}, {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected ? static_cast<int>(*c.selected) : -1);
        CAlbum album = AlbumOf({"/c", "/a", "/d", "/b"});
        const AlbumEditResult result = album.SortByFileName(c.selected);
        EXPECT_EQ(Paths(album), (Strings{"/a", "/b", "/c", "/d"}));
        EXPECT_EQ(result.selection, c.selection);
    }
    // An entry already in its place keeps its selection.
    CAlbum sorted = AlbumOf({"/a", "/b"});
    EXPECT_EQ(sorted.SortByFileName(1).selection, AlbumSelection(1));
}

// The sort alone leaves the file as it was; the next save, here after a description edit, writes
// the sorted order, with the empty name and alias last.
TEST(AlbumEditing, SortDoesNotSaveButTheNextSaveWritesTheOrder) {
    TempFolder tmp;
    CAlbumAutosave autosave(tmp.Path() + "/");
    CAlbum album = AlbumOf({"/b.jpg", "/a.jpg"});
    autosave.Save(album);
    const std::string before = ReadWholeFile(autosave.Path());
    const AlbumEditResult result = album.SortByFileName(std::nullopt);
    if (result.mustSave) autosave.Save(album);
    EXPECT_EQ(ReadWholeFile(autosave.Path()), before);
    (void)album.StoreDescription(0, "x");
    autosave.Save(album);
    Result<AlbumFileContents> saved = ParseAlbumFile(ReadWholeFile(autosave.Path()), "albavis.gal");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value().strings, (Strings{"/a.jpg", "x;0", "/b.jpg", "b.jpg;0", "", ""}));
}

// The stored value is the typed text, a semicolon and the item's angle; DescriptionOf gives the
// text before the last semicolon, so "x;y;180" shows "x;y".
TEST(AlbumEditing, DescriptionsKeepSemicolonsAndTheAngle) {
    struct Case {
        const char* name;
        std::string value;  // stored before
        int32_t angle;
        std::string typed;
        std::string stored;
        std::string shown;  // DescriptionOf afterwards
    };
    const Case cases[] = {
        {"fresh entry", "", 0, "", ";0", ""},
        {"semicolons", "", 180, "x;y", "x;y;180", "x;y"},
        {"replaced", "old;90", 90, "new", "new;90", "new"},
        {"value without semicolon", "Hi", 0, "Hi", "Hi;0", "Hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlbum album;
        album.m_items = {{"/a.jpg", c.angle}};
        album.m_mapDescriptions["/a.jpg"] = c.value;
        const AlbumEditResult result = album.StoreDescription(0, c.typed);
        EXPECT_TRUE(result.mustSave);
        EXPECT_EQ(album.m_mapDescriptions["/a.jpg"], c.stored);
        EXPECT_EQ(album.DescriptionOf(0), c.shown);
    }
    CAlbum album = AlbumOf({"/a.jpg"});
    // Without a selection the typed text is dropped and nothing is saved.
    const AlbumEditResult none = album.StoreDescription(std::nullopt, "lost");
    EXPECT_FALSE(none.mustSave);
    EXPECT_EQ(album.m_mapDescriptions["/a.jpg"], "a.jpg;0");
    // What the edit shows for a value without ";" and for an entry with no value at all.
    album.m_mapDescriptions["/a.jpg"] = "Hi";
    // A value with no semicolon, a missing value and an index past the end all show as empty text.
    EXPECT_EQ(album.DescriptionOf(0), "");
    album.m_mapDescriptions.clear();
    EXPECT_EQ(album.DescriptionOf(0), "");
    EXPECT_EQ(album.DescriptionOf(5), "");
}

// The table shows clockwise adding 90 and giving 0 once the sum reaches 360 (315 and 400 both give
// 0), while counter-clockwise adds 270 and takes 360 off a sum of 360 or more (180 gives 90), so
// the lowest int32 becomes -2147483378 without overflow. The stored value is built from the text
// passed in, not the old one, with the new angle.
TEST(AlbumEditing, RotationTurnsBy90AndStoresTheEditText) {
    struct Case {
        int32_t angle;
        RotationDirection direction;
        int32_t turned;
    };
    const Case cases[] = {
        {0, RotationDirection::kCounterClockwise, 270},
        {270, RotationDirection::kClockwise, 0},
        {90, RotationDirection::kClockwise, 180},
        {180, RotationDirection::kCounterClockwise, 90},
        {45, RotationDirection::kClockwise, 135},
        {45, RotationDirection::kCounterClockwise, 315},
        {315, RotationDirection::kClockwise, 0},
        {400, RotationDirection::kClockwise, 0},
        {-2147483647 - 1, RotationDirection::kCounterClockwise, -2147483378},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(RotatedAngle(c.angle, c.direction), c.turned);
        CAlbum album;
        album.m_items = {{"/clip.avi", c.angle}};
        album.m_mapDescriptions["/clip.avi"] = "stored;0";
        const AlbumEditResult result = album.Rotate(0, c.direction, "typed");
        EXPECT_TRUE(result.mustSave);
        EXPECT_EQ(album.m_items[0].angle, c.turned);
        EXPECT_EQ(album.m_mapDescriptions["/clip.avi"], "typed;" + std::to_string(c.turned));
    }
    // With no selection the angle stays 0 and nothing is saved.
    CAlbum album = AlbumOf({"/a.jpg"});
    EXPECT_FALSE(album.Rotate(std::nullopt, RotationDirection::kClockwise, "x").mustSave);
    EXPECT_EQ(album.m_items[0].angle, 0);
}

// Clearing empties the items, their values and m_listAlbum but keeps name and alias, so the
// strings built afterwards are those two alone.
TEST(AlbumEditing, ClearListKeepsNameAndAlias) {
    CAlbum album = AlbumOf({"/a.jpg", "/b.avi"});
    album.m_listAlbum = {"/a.jpg", "a", "/b.avi", "b", "N", "A"};
    album.m_strAlbumName = "N";
    album.m_strAlias = "A";
    const AlbumEditResult result = album.ClearList();
    EXPECT_TRUE(result.mustSave);
    EXPECT_TRUE(album.m_items.empty());
    EXPECT_TRUE(album.m_mapDescriptions.empty());
    EXPECT_TRUE(album.m_listAlbum.empty());
    EXPECT_EQ(album.m_strAlbumName, "N");
    EXPECT_EQ(album.m_strAlias, "A");
    EXPECT_EQ(album.BuildAlbumStrings(), (Strings{"N", "A"}));
}

// The description is the part before the last dot of the whole path, without its folders, so a dot
// in a folder counts: /my.pics/beach gives my. No dot, or a dot at the start of the name, gives
// empty text; each stored value keeps the item's angle 90.
TEST(AlbumEditing, DescriptionsFromFileNames) {
    struct Case {
        std::string path;
        std::string description;
    };
    const Case cases[] = {
        {"/pics/Beach.Day.jpg", "Beach.Day"},
        {"/my.pics/beach", "my"},
        {"/pics/noext", ""},
        {"name.jpg", "name"},
        {"/pics/.hidden", ""},
    };
    CAlbum album;
    for (const Case& c : cases) album.m_items.push_back({c.path, 90});
    const AlbumEditResult result = album.SetDescriptionsAsFilenames();
    EXPECT_TRUE(result.mustSave);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DescriptionFromFileName(c.path), c.description);
        EXPECT_EQ(album.m_mapDescriptions[c.path], c.description + ";90");
    }
}

// A value counts as a description when it is longer than two UTF-16 code units; that holds for
// ";90", "x;0" and the emoji followed by ";", so three entries count.
TEST(AlbumEditing, DescribedItemsCountUtf16CodeUnits) {
    CAlbum album;
    album.m_mapDescriptions = {
        {"/1", ";0"},                 // 2: not described
        {"/2", ";90"},                // rotated: counts
        {"/3", "x;0"},                // counts
        {"/4", ""},                   // fresh
        {"/5", "\xC3\xA9"},           // one code unit (2 UTF-8 bytes): not described
        {"/6", "\xF0\x9F\x98\x80"},   // one character, two code units: not described
        {"/7", "\xF0\x9F\x98\x80;"},  // three code units: counts
    };
    EXPECT_EQ(album.CountDescribedItems(), 3u);
}

// Only .jpg and .jpeg, in any letter case, at the end of the path make a photo; an extension on a
// folder, a name that is only jpg, or .jpe does not.
TEST(AlbumEditing, PhotosByExtensionInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"/a.jpg", true},  {"/a.JPG", true}, {"/a.Jpeg", true},   {"/a.jpeg.avi", false},
        {"/a.mov", false}, {"/jpg", false},  {"/x.jpg/a", false}, {"/a.jpe", false},
    };
    for (const auto& [path, photo] : cases) EXPECT_EQ(IsPhotoPath(path), photo) << path;
}
