// The autosave album: load at start, moving an unreadable file aside, and the saves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "AlbumAutosave.h"
#include "AlbumFileWriter.h"
#include "TestFiles.h"

using Outcome = AutosaveStartResult::Outcome;

// With no file the start reports kMissing and leaves the album empty; nothing is written until the
// first Save, which must give exactly the empty-album reference file.
TEST(AlbumAutosave, MissingFileStartsEmptyAndTheFirstSaveCreatesIt) {
    TempFolder tmp;
    CAlbumAutosave autosave(tmp.Path() + "/");
    EXPECT_EQ(autosave.Path(), tmp / "albavis.gal");
    CAlbum album;
    const AutosaveStartResult start = autosave.LoadAtStart(album);
    EXPECT_EQ(start.outcome, Outcome::kMissing);
    EXPECT_TRUE(album.m_items.empty());
    autosave.Save(album);
    EXPECT_TRUE(autosave.LastStatus().ok());
    EXPECT_EQ(ReadWholeFile(tmp / "albavis.gal"),
              ReadWholeFile(std::string(ALBAVISTA_TEST_DATA) + "/album-empty.gal"));
}

TEST(AlbumAutosave, LoadsTheAlbumAndSavesItsChanges) {
    TempFolder tmp;
    // The file's strings hold pairs of path and value followed by the album name and alias, here
    // "Trip" and "t", which is why hasName and hasAlias are set.
    WriteWholeFile(tmp / "albavis.gal", SerializeAlbumFile({77, {"/a.jpg", "A;90", "Trip", "t"}}));
    CAlbumAutosave autosave(tmp.Path() + "/");
    CAlbum album;
    const AutosaveStartResult start = autosave.LoadAtStart(album);
    ASSERT_EQ(start.outcome, Outcome::kLoaded);
    EXPECT_TRUE(start.info.hasName && start.info.hasAlias);
    // After FillList the items can be edited; the saved strings put the new pair after the old one
    // and keep name and alias last.
    album.FillList();
    album.m_items.push_back({"/b.jpg", 0});
    album.m_mapDescriptions["/b.jpg"] = "";
    autosave.Save(album);
    ASSERT_TRUE(autosave.LastStatus().ok());
    EXPECT_EQ(ReadWholeFile(tmp / "albavis.gal"),
              SerializeAlbumFile({77, {"/a.jpg", "A;90", "/b.jpg", "", "Trip", "t"}}));
}

TEST(AlbumAutosave, UnreadableFileIsMovedAsideToAFreeName) {
    TempFolder tmp;
    // The plain aside name is already taken, so the unreadable file must go to the next free one,
    // bad1, and the older file must stay as it was.
    WriteWholeFile(tmp / "albavis.gal.bad", "an older bad one");
    WriteWholeFile(tmp / "albavis.gal", "not an album");
    CAlbumAutosave autosave(tmp.Path() + "/");
    CAlbum album;
    album.m_strAlbumName = "untouched";
    const AutosaveStartResult start = autosave.LoadAtStart(album);
    ASSERT_EQ(start.outcome, Outcome::kMovedAside);
    EXPECT_EQ(start.movedTo, tmp / "albavis.gal.bad1");
    EXPECT_EQ(start.message.rfind(tmp / "albavis.gal: not a readable album file: ", 0), 0u)
        << start.message;
    EXPECT_EQ(album.m_strAlbumName, "untouched");
    EXPECT_EQ(ReadWholeFile(tmp / "albavis.gal.bad1"), "not an album");
    EXPECT_EQ(ReadWholeFile(tmp / "albavis.gal.bad"), "an older bad one");

    // Saving after the move writes a new albavis.gal and leaves the moved file alone.
    autosave.Save(album);
    EXPECT_TRUE(autosave.LastStatus().ok());
    EXPECT_EQ(ReadWholeFile(tmp / "albavis.gal.bad1"), "not an album");
}

TEST(AlbumAutosave, PipeOrFolderInThePlaceOfTheFileIsMovedAsideWithoutHanging) {
    TempFolder tmp;
    // Opening a FIFO for reading can wait for a writer; the start must move it aside instead. The
    // folder made next gets bad1 because the FIFO now holds bad.
    ASSERT_EQ(mkfifo((tmp / "albavis.gal").c_str(), 0600), 0);
    CAlbumAutosave autosave(tmp.Path() + "/");
    CAlbum album;
    EXPECT_EQ(autosave.LoadAtStart(album).outcome, Outcome::kMovedAside);
    EXPECT_TRUE(std::filesystem::is_fifo(tmp / "albavis.gal.bad"));

    ASSERT_EQ(mkdir((tmp / "albavis.gal").c_str(), 0755), 0);
    EXPECT_EQ(autosave.LoadAtStart(album).outcome, Outcome::kMovedAside);
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "albavis.gal.bad1"));
}

TEST(AlbumAutosave, FailedSaveIsKeptAndTheNextSaveTriesAgain) {
    TempFolder tmp;
    // The save folder does not exist, so the first save fails with a message starting with the
    // file's path; once the folder exists the next save succeeds, so a failure does not stick.
    CAlbumAutosave autosave(tmp.Path() + "/gone/");
    CAlbum album;
    autosave.Save(album);
    ASSERT_FALSE(autosave.LastStatus().ok());
    EXPECT_EQ(autosave.LastStatus().error().message.rfind(tmp / "gone/albavis.gal: ", 0), 0u);
    std::filesystem::create_directory(tmp / "gone");
    autosave.Save(album);
    EXPECT_TRUE(autosave.LastStatus().ok());
}

TEST(AlbumAutosave, FailedSaveIsToBeReportedOnceUntilASaveSucceeds) {
    TempFolder tmp;
    const std::string path = tmp / "albavis.gal";
    CAlbumAutosave autosave(tmp.Path() + "/");
    CAlbum album;
    autosave.Save(album);
    EXPECT_EQ(autosave.TakeFailureToReport(), std::nullopt);

    // A read-only file refuses every save; the first failure is to be told, naming the file.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string before = ReadWholeFile(path);
    album.m_strAlbumName = "Trip";
    // writable says whether the file is made writable before that save; reported says whether
    // TakeFailureToReport must then hand out a message.
    struct Step {
        bool writable;
        bool reported;
    };
    // Trace: the first failure is reported and the next two are not; the writable save succeeds
    // and re-arms the report, so the failure after it is reported again and the last one is not.
    const Step steps[] = {{false, true}, {false, false}, {false, false},
                          {true, false}, {false, true},  {false, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(chmod(path.c_str(), steps[i].writable ? 0644 : 0444), 0);
        autosave.Save(album);
        EXPECT_EQ(autosave.LastStatus().ok(), steps[i].writable);
        const std::optional<std::string> report = autosave.TakeFailureToReport();
        ASSERT_EQ(report.has_value(), steps[i].reported);
        if (report) {
            EXPECT_EQ(*report, path + ": the file is read-only");
        }
        // Taken once: asking again gives nothing.
        EXPECT_EQ(autosave.TakeFailureToReport(), std::nullopt);
    }
    // The one writable step saved the name Trip, so the file differs from the one saved before.
    EXPECT_NE(ReadWholeFile(path), before);
}

TEST(AlbumAutosave, SavesLeftOutForAKeptUnreadableFileAreNotReportedAgain) {
    TempFolder tmp;
    // The start tells of the kept file, so the saves it blocks are not told again. Every aside
    // name is taken, so the unreadable file cannot be moved.
    WriteWholeFile(tmp / "albavis.gal", "not an album");
    CAlbumAutosave autosave(tmp.Path() + "/");
    CAlbum album;
    WriteWholeFile(tmp / "albavis.gal.bad", "");
    // This fills bad1 to bad999; with bad also taken the start ends in kKeptBlocked.
    for (int n = 1; n < 1000; ++n)
        WriteWholeFile(tmp / ("albavis.gal.bad" + std::to_string(n)), "");
    ASSERT_EQ(autosave.LoadAtStart(album).outcome, Outcome::kKeptBlocked);
    // The save fails because the unreadable file is kept in place, yet there is nothing new to
    // report.
    autosave.Save(album);
    EXPECT_FALSE(autosave.LastStatus().ok());
    EXPECT_EQ(autosave.TakeFailureToReport(), std::nullopt);
}
