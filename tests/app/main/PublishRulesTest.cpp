// The publish run's rules on folders and codes, and its state machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "FileUtils.h"
#include "PublishRules.h"
#include "PublishRun.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

// A single slash separates the folder from "ToWeb" whether or not the chosen folder ends in one,
// and the root gives "/ToWeb".
TEST(PublishRules, OutputFolderIsToWebInTheChosenFolder) {
    EXPECT_EQ(OutputFolderFor("/home/a/pics"), "/home/a/pics/ToWeb");
    EXPECT_EQ(OutputFolderFor("/home/a/pics/"), "/home/a/pics/ToWeb");
    EXPECT_EQ(OutputFolderFor("/"), "/ToWeb");
}

// Each try appends one more "1". ToWeb1 is a taken folder and ToWeb11 a taken file, so the first
// free name is ToWeb111. The old contents travel with the folder, and both occupied names stay
// untouched.
TEST(PublishRules, ExistingOutputFolderMovesAsideToTheFirstFreeName) {
    TempFolder folder;
    const std::string out = folder / "ToWeb";
    WriteWholeFile(out + "/old.html", "old");
    WriteWholeFile(folder / "ToWeb1/keep", "1");
    // A file of the next name is taken too: the folder is never renamed onto it.
    WriteWholeFile(folder / "ToWeb11", "file");
    const Result<std::string> moved = MoveOutputFolderAside(out);
    ASSERT_TRUE(moved.ok()) << moved.error().message;
    EXPECT_EQ(moved.value(), folder / "ToWeb111");
    EXPECT_EQ(ReadWholeFile(folder / "ToWeb111/old.html"), "old");
    EXPECT_EQ(ReadWholeFile(folder / "ToWeb1/keep"), "1");
    EXPECT_EQ(ReadWholeFile(folder / "ToWeb11"), "file");
    EXPECT_FALSE(fs::exists(out));
}

TEST(PublishRules, FailedRenameIsAnErrorNamingBothFolders) {
    TempFolder folder;
    const std::string out = folder / "ToWeb";
    WriteWholeFile(out + "/old.html", "old");
    // Every aside name up to the longest a file name may have is taken, so the next one cannot
    // be made (this fails for root too, unlike a read-only folder).
    std::string name = "ToWeb1";
    // The loop writes ToWeb1, ToWeb11 and so on up to a 255-character name. It ends with `name` at
    // 256 characters, which is the target the error message must quote.
    for (; name.size() <= 255; name += "1") WriteWholeFile(folder / name, "");
    const Result<std::string> moved = MoveOutputFolderAside(out);
    ASSERT_FALSE(moved.ok());
    EXPECT_NE(moved.error().message.find("The folder " + out + " could not be renamed to " +
                                         folder / name),
              std::string::npos)
        << moved.error().message;
    // A failed rename leaves the output folder and its contents where they were.
    EXPECT_EQ(ReadWholeFile(out + "/old.html"), "old");
}

TEST(PublishRules, UploadUrlIsUsableFromEightCodeUnits) {
    EXPECT_FALSE(HasUploadUrl(""));
    EXPECT_FALSE(HasUploadUrl("http://"));
    EXPECT_TRUE(HasUploadUrl("http://a"));
    EXPECT_FALSE(HasUploadUrl("h\xC3\xA9h\xC3\xA9h\xC3\xA9h"));  // 7 characters in 10 bytes
}

TEST(PublishRules, FailureCodesGiveTheirKeys) {
    // Codes 1 to 7 and 911 each have their own key. 0, 8 and negative codes fall back to
    // GalleryUploadError.
    const std::pair<int, const char*> cases[] = {
        {1, "ERR_ACCESS_DENY"},       {2, "ERR_CANT_OPEN_TARGET"}, {3, "ERR_NOT_UPLOADED"},
        {4, "ERR_UNKNOWN_COMMAND"},   {5, "ERR_CANT_OPEN_CONFIG"}, {6, "ERR_CANT_OPEN_ACCESS"},
        {7, "ERR_CANT_CREATE_INDEX"}, {911, "ERR_USER_ABORT"},     {0, "GalleryUploadError"},
        {8, "GalleryUploadError"},    {-1, "GalleryUploadError"},
    };
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(UploadFailureKey(code), key);
    }
}

TEST(PublishRules, RemovalDeletesPackageAndFolderOnly) {
    TempFolder folder;
    WriteWholeFile(folder / "ToWeb/p/00.jpg", "jpg");
    WriteWholeFile(folder / "ToWeb.pkg", "package");
    WriteWholeFile(folder / "ToWeb1/keep", "1");
    // The folder is given with a trailing slash, yet the sibling "ToWeb.pkg" is still found and
    // removed, while the aside folder ToWeb1 is left alone.
    RemovePackageAndFolder(folder / "ToWeb/");
    EXPECT_FALSE(fs::exists(folder / "ToWeb"));
    EXPECT_FALSE(fs::exists(folder / "ToWeb.pkg"));
    EXPECT_TRUE(fs::exists(folder / "ToWeb1/keep"));
}

TEST(PublishRun, BuildStopAndUploadWalkThePhases) {
    CPublishRun run;
    EXPECT_TRUE(run.IsIdle());
    EXPECT_EQ(run.Phase(), RunPhase::kIdle);
    EXPECT_FALSE(run.Stop());

    run.BeginBuild("/x/ToWeb/");
    const std::shared_ptr<PublishRunFlags> first = run.Flags();
    EXPECT_FALSE(run.IsIdle());
    EXPECT_TRUE(run.EditingLocked());
    EXPECT_EQ(run.GalleryDir(), "/x/ToWeb/");
    // Stop while building: the builder sees idle, the dialog waits for its report.
    EXPECT_TRUE(run.Stop());
    EXPECT_TRUE(first->idle);
    EXPECT_TRUE(first->stopRequested);
    EXPECT_EQ(run.Phase(), RunPhase::kStopping);
    EXPECT_FALSE(run.Stop());
    // After a stop, BuildEnded returns false, so no upload question follows, and the phase goes
    // back to idle. GalleryBuilt still reads true here.
    EXPECT_FALSE(run.BuildEnded(false));
    EXPECT_EQ(run.Phase(), RunPhase::kIdle);
    EXPECT_TRUE(run.GalleryBuilt());
    EXPECT_TRUE(run.IsIdle());

    // A new run has flags of its own; the stopped worker keeps its set ones.
    run.ClearGalleryBuilt();
    run.BeginBuild("/x/ToWeb/");
    EXPECT_NE(run.Flags(), first);
    EXPECT_TRUE(first->idle);
    // On a run that was not stopped, BuildEnded(true) returns true and moves to kBuiltQuestion. In
    // that phase editing is unlocked, but the run is not idle.
    EXPECT_TRUE(run.BuildEnded(true));
    EXPECT_EQ(run.Phase(), RunPhase::kBuiltQuestion);
    EXPECT_FALSE(run.IsIdle());
    EXPECT_FALSE(run.EditingLocked());
    // Uploading locks editing again. Stop during an upload returns true, and UploadEnded then
    // brings the run back to idle.
    run.BeginUpload(run.GalleryDir());
    EXPECT_EQ(run.Phase(), RunPhase::kUploading);
    EXPECT_TRUE(run.EditingLocked());
    EXPECT_TRUE(run.Stop());
    run.UploadEnded();
    EXPECT_TRUE(run.IsIdle());
    EXPECT_EQ(run.Phase(), RunPhase::kIdle);

    // No to the question ends the run; an existing folder uploads straight from idle.
    run.BeginBuild("/y/ToWeb/");
    EXPECT_TRUE(run.BuildEnded(true));
    run.EndWithoutUpload();
    EXPECT_TRUE(run.IsIdle());
    run.BeginUpload("/z/ToWeb/");
    EXPECT_EQ(run.GalleryDir(), "/z/ToWeb/");
    // An upload begun from idle starts with no stop requested. UploadEnded sets stopRequested on
    // the run's flags.
    EXPECT_FALSE(run.Flags()->stopRequested);
    run.UploadEnded();
    EXPECT_TRUE(run.Flags()->stopRequested);
    EXPECT_TRUE(run.IsIdle());
}

// An existing gallery is offered only when there is a non-empty URL and the gallery is finished.
TEST(PublishRules, AnUnfinishedGalleryIsNeverOfferedForUpload) {
    struct Case {
        const char* url;
        bool unfinished;
        bool offered;
    };
    const Case cases[] = {{"http://a/u.cgi", false, true},
                          {"http://a/u.cgi", true, false},
                          {"", false, false},
                          {"", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.unfinished ? " unfinished" : " whole"));
        EXPECT_EQ(OffersExistingGallery(c.url, c.unfinished), c.offered);
    }
}

TEST(PublishRules, FolderChooserStartsInTheFolderLastPublishedToElseHome) {
    struct Case {
        const char* lastGalleryDir;
        const char* start;
    };
    // The chooser starts in the folder holding the last gallery, with its "ToWeb/" stripped. A
    // gallery at the root gives "/", spaces are kept, and with no last gallery the second
    // argument, the home folder, is used.
    const Case cases[] = {{"", "/home/u"},
                          {"/home/u/pics/ToWeb/", "/home/u/pics"},
                          {"/ToWeb/", "/"},
                          {"/media/my pics/ToWeb/", "/media/my pics"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastGalleryDir);
        EXPECT_EQ(FolderChooserStart(c.lastGalleryDir, "/home/u"), c.start);
    }
}

TEST(PublishRules, FailedItemsFollowTheMessageOneLineEach) {
    struct Case {
        std::string text;
        std::vector<std::string> failures;
        std::string shown;
    };
    std::vector<std::string> twelve;
    std::string firstTen;
    for (int i = 0; i < 12; ++i) {
        twelve.push_back("/p/" + std::to_string(i) + ".jpg: broken");
        if (i < 10) firstTen += "\n/p/" + std::to_string(i) + ".jpg: broken";
    }
    // The text and the list are separated by a blank line, which is dropped when the text is
    // empty. One failure reads "This item", several read "These N items". Of 12 failures, only the
    // first 10 are listed, followed by "... and 2 more."
    const Case cases[] = {
        {"Gallery created.", {}, "Gallery created."},
        {"Gallery created.",
         {"/p/a.jpg: empty"},
         "Gallery created.\n\nThis item could not be made:\n/p/a.jpg: empty"},
        {"Q?", {"/a: x", "/b: y"}, "Q?\n\nThese 2 items could not be made:\n/a: x\n/b: y"},
        {"", {"/a: x"}, "This item could not be made:\n/a: x"},
        {"Q?", twelve, "Q?\n\nThese 12 items could not be made:" + firstTen + "\n... and 2 more."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(WithFailedItems(c.text, c.failures), c.shown);
    }
}

TEST(PublishRules, AnUploadFailureWithoutACodeShowsItsReasonAfterTheText) {
    struct Case {
        int code;
        const char* reason;
        const char* shown;
    };
    // Only code 0 appends a non-empty reason after a blank line. An empty reason, or any other
    // code such as 3 or 911, leaves the text unchanged.
    const Case cases[] = {
        {0, "INIT answered \"OK5\": the server keeps part of another package",
         "Error while upload.\n\nINIT answered \"OK5\": the server keeps part of another package"},
        {0, "", "Error while upload."},
        {3, "END answered \"ERR03\"", "Error while upload."},
        {911, "stopped", "Error while upload."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(UploadFailureText("Error while upload.", c.code, c.reason), c.shown);
    }
}

TEST(PublishRun, AStopTheBuilderNoLongerSawEndsTheRunAndFailuresBelongToOneRun) {
    CPublishRun run;
    run.BeginBuild("/x/ToWeb/");
    // A failure recorded during a run is kept until the next BeginBuild.
    run.AddFailedItem("/p/a.jpg: empty");
    EXPECT_EQ(run.FailedItems(), std::vector<std::string>{"/p/a.jpg: empty"});
    // Stop after the last item: the builder still reports a whole gallery.
    ASSERT_TRUE(run.Stop());
    // The stop arrived after the builder's last check, so the builder reports success. Still,
    // BuildEnded(true) returns false, and the run ends idle with the gallery built, skipping the
    // upload question.
    EXPECT_FALSE(run.BuildEnded(true));
    EXPECT_EQ(run.Phase(), RunPhase::kIdle);
    EXPECT_TRUE(run.IsIdle());
    EXPECT_TRUE(run.GalleryBuilt());
    // The next run starts without the last one's failures.
    run.BeginBuild("/x/ToWeb/");
    // BeginBuild drops the previous run's failed items.
    EXPECT_TRUE(run.FailedItems().empty());
    EXPECT_TRUE(run.BuildEnded(true));
    EXPECT_EQ(run.Phase(), RunPhase::kBuiltQuestion);
}
