// Uploads to the project's real u.cgi behind a real lighttpd: a cut-off PUT resumes where it broke
// off, and the installed gallery is the source folder byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "FileUtils.h"
#include "InstalledGallery.h"
#include "LighttpdSite.h"
#include "UniqueFd.h"
#include "UploadFixture.h"
#include "UploadProtocol.h"

namespace {

namespace fs = std::filesystem;

/// The data file of u.cgi's upload store (".gallery.KEY.dat" in the photos folder), or "".
std::string StoreDataFile(const LighttpdSite& site) {
    for (const fs::directory_entry& entry : fs::directory_iterator(site.Photos())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".gallery.", 0) == 0 && name.size() > 4 &&
            name.substr(name.size() - 4) == ".dat")
            return entry.path().string();
    }
    return "";
}

/// What u.cgi stored of a cut-off upload: it stores what arrived even when the connection broke,
/// so once it has begun to store, wait (bounded) until it has ended. -1 when it stored nothing.
int64_t StoredAfterCut(const LighttpdSite& site) {
    for (int i = 0; i < 2000; ++i) {
        const std::string store = StoreDataFile(site);
        if (!store.empty() && GetFileSize64(store) > 0)
            return site.WaitUntilCgiProgramsEnded() ? GetFileSize64(store) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

void AddLargeItems(UploadFixture& fixture) {
    std::string clip(6u << 20, '\0');
    for (size_t i = 0; i < clip.size(); ++i)
        clip[i] = static_cast<char>((i * 31 + i / 4093) & 0xFF);
    WriteWholeFile(fixture.GalleryDir() + "w/01.flv", clip);
    WriteWholeFile(fixture.GalleryDir() + "w/01.avi", clip.substr(1000));
    WriteWholeFile(fixture.GalleryDir() + "f/00.jpg", clip.substr(0, 900000));
    WriteWholeFile(fixture.GalleryDir() + "a/gallery.js", "function page() {}\n");
}

/// Waits (bounded) until `path` exists.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 2000; ++i) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// Puts a wrapper in front of the site's u.cgi that answers every request as u.cgi does, but
/// holds a PUT's reply back until a line is written to SITE/release (or 30 s have passed, which
/// it notes in SITE/held-to-the-end). SITE/put-stored tells that u.cgi has stored the body.
void HoldPutRepliesBack(const LighttpdSite& site) {
    site.WrapUploadProgram(
        "#!/bin/sh\n"
        "out=$(mktemp)\n"
        "./u.cgi.real > \"$out\"\n"
        "if [ \"$HTTP_X_COMMAND\" = PUT ]; then\n"
        "  exec 3<> ../release\n"
        "  : > ../put-stored\n"
        "  timeout 30 sh -c 'read line <&3' || : > ../held-to-the-end\n"
        "fi\n"
        "cat \"$out\"\n"
        "rm -f \"$out\"\n");
    ASSERT_EQ(::mkfifo((site.Site() + "/release").c_str(), 0600), 0);
}

/// Every symbolic link of the site's photos folder with its target.
std::map<std::string, std::string> AliasLinks(const LighttpdSite& site) {
    std::map<std::string, std::string> links;
    for (const fs::directory_entry& entry : fs::directory_iterator(site.Photos())) {
        if (entry.is_symlink())
            links[entry.path().filename().string()] = fs::read_symlink(entry.path()).string();
    }
    return links;
}

}  // namespace

TEST(UploadEndToEndTest, TheGalleryGetsTheAliasAsItStandsWhenEndIsBuilt) {
    using Links = std::map<std::string, std::string>;
    // The user edits the alias while the package goes out: END links the alias as it is then.
    struct Case {
        const char* trace;
        std::string alias;
        std::string typedDuringPut;
        Links links;
    };
    const Case cases[] = {
        {"typed", "", "later", {{"later", "GAL1"}}},
        {"changed", "trip", "later", {{"later", "GAL1"}}},
        {"cleared", "trip", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        LighttpdSite site;
        UploadFixture fixture;
        fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL,
                             ALBAVISTA_EXAMPLE_PASSWORD);
        RecordingObserver observer;
        observer.alias = c.alias;
        observer.onProgress = [&](int) { observer.alias = c.typedDuringPut; };
        ASSERT_TRUE(fixture.Run(observer).done);
        EXPECT_EQ(AliasLinks(site), c.links);
    }
}

TEST(UploadEndToEndTest, ACutOffUploadResumesAndInstallsTheGalleryByteForByte) {
    LighttpdSite site;
    UploadFixture fixture;
    AddLargeItems(fixture);
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);

    // First run: the connection is closed while the PUT is under way.
    std::atomic<bool> stop{false};
    RecordingObserver cut;
    cut.onProgress = [&](int percent) {
        if (percent >= 40) stop = true;
    };
    const UploadResult first = fixture.Run(cut, stop);
    EXPECT_EQ(first.failureCode, kUploadStopped) << first.message;
    EXPECT_EQ(first.resumeOffset, 0);
    const int64_t packageSize = first.packageSize;
    const int64_t stored = StoredAfterCut(site);
    ASSERT_GT(stored, 0);
    ASSERT_LT(stored, packageSize);
    EXPECT_FALSE(FolderExists(site.Photos() + "GAL1"));

    // Second run: the server asks for the rest, and only the rest is sent.
    RecordingObserver resumed;
    resumed.alias = "trip";
    const UploadResult second = fixture.Run(resumed);
    ASSERT_TRUE(second.done) << second.failureCode << ": " << second.message;
    EXPECT_EQ(second.packageSize, packageSize) << "the same folder packs to the same bytes";
    EXPECT_EQ(second.resumeOffset, stored);
    EXPECT_EQ(second.bytesSent, packageSize - stored);
    EXPECT_EQ(resumed.results, std::vector<int>{-1});

    EXPECT_EQ(InstalledDifferences(site.Photos() + "GAL1", fixture.GalleryDir()), "");
    EXPECT_EQ(fs::read_symlink(site.Photos() + "trip").filename(), "GAL1");
    EXPECT_EQ(StoreDataFile(site), "") << "the upload store is emptied";
    EXPECT_GT(GetFileSize64(site.Photos() + "index.html"), 0);
}

TEST(UploadEndToEndTest, TheDriverUploadsToTheRealServer) {
    LighttpdSite site;
    UploadFixture fixture;
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);
    const ProcessOutcome outcome =
        RunProcess({GALLERY_UPLOAD, fixture.ProgramFolder(), fixture.GalleryDir(), "Trip"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "done\n");
    EXPECT_EQ(InstalledDifferences(site.Photos() + "GAL1", fixture.GalleryDir()), "");

    // A wrong password is the server's ERR01.
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, "wrong");
    const ProcessOutcome refused =
        RunProcess({GALLERY_UPLOAD, fixture.ProgramFolder(), fixture.GalleryDir(), "Trip"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output.rfind("failed 1: ", 0), 0u) << refused.output;
}

TEST(UploadEndToEndTest, AnAliasTheServerCannotUseIsSentAndTheGalleryInstallsWithoutIt) {
    LighttpdSite site;
    UploadFixture fixture;
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);
    RecordingObserver observer;
    observer.alias = "2024/trip";
    const UploadResult result = fixture.Run(observer);
    ASSERT_TRUE(result.done) << result.failureCode << ": " << result.message;
    EXPECT_EQ(InstalledDifferences(site.Photos() + "GAL1", fixture.GalleryDir()), "");
    for (const fs::directory_entry& entry : fs::directory_iterator(site.Photos())) {
        EXPECT_FALSE(entry.is_symlink()) << entry.path();
    }
    EXPECT_FALSE(fs::exists(site.Photos() + "2024"));
}

TEST(UploadEndToEndTest, AStopWhileThePutWaitsForItsReplyEndsTheRunAndTheUploadResumes) {
    LighttpdSite site;
    HoldPutRepliesBack(site);
    UploadFixture fixture;
    AddLargeItems(fixture);
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);

    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        // u.cgi has stored the whole body; its reply is held back.
        WaitForFile(site.Site() + "/put-stored");
        stop = true;
    });
    RecordingObserver stopped;
    const UploadResult first = fixture.Run(stopped, stop);
    stopper.join();
    // Back while the reply is still held: let it go now (no reader left: nothing to let go).
    const UniqueFd release(
        ::open((site.Site() + "/release").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (release) {
        EXPECT_EQ(::write(release.get(), "go\n", 3), 3);
    }
    EXPECT_EQ(first.failureCode, kUploadStopped) << first.message;
    EXPECT_EQ(first.bytesSent, first.packageSize);
    ASSERT_TRUE(site.WaitUntilCgiProgramsEnded());
    EXPECT_FALSE(fs::exists(site.Site() + "/held-to-the-end"));
    EXPECT_EQ(GetFileSize64(StoreDataFile(site)), first.packageSize);
    EXPECT_FALSE(FolderExists(site.Photos() + "GAL1"));

    // The next run finds the whole package on the server and has it installed.
    RecordingObserver resumed;
    const UploadResult second = fixture.Run(resumed);
    ASSERT_TRUE(second.done) << second.failureCode << ": " << second.message;
    EXPECT_FALSE(second.startedAfresh);
    EXPECT_EQ(second.resumeOffset, -1) << "INIT answered DONE";
    EXPECT_EQ(InstalledDifferences(site.Photos() + "GAL1", fixture.GalleryDir()), "");
}

TEST(UploadEndToEndTest, AChangedPackageOfTheSameSizeIsNeverJoinedToWhatTheServerKept) {
    struct Case {
        const char* trace;
        bool cutDuringPut;  // else the whole body arrived and only END is missing
    };
    for (const Case& c : {Case{"cut during the PUT", true}, Case{"cut before END", false}}) {
        SCOPED_TRACE(c.trace);
        LighttpdSite site;
        UploadFixture fixture;
        AddLargeItems(fixture);
        const std::string oldText = "var gallery = {description: \"Beach at dawn\"};";
        const std::string newText = "var gallery = {description: \"Beach at dusk\"};";
        ASSERT_EQ(oldText.size(), newText.size());
        WriteWholeFile(fixture.GalleryDir() + "galdata.js", oldText);
        fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);

        std::atomic<bool> stop{false};
        RecordingObserver cut;
        cut.onProgress = [&](int percent) {
            if (c.cutDuringPut && percent >= 40) stop = true;
        };
        cut.onHttpDone = [&] { stop = true; };
        const UploadResult first = fixture.Run(cut, stop);
        EXPECT_EQ(first.failureCode, kUploadStopped) << first.message;
        ASSERT_TRUE(site.WaitUntilCgiProgramsEnded());
        const int64_t stored = GetFileSize64(StoreDataFile(site));
        if (c.cutDuringPut) {
            EXPECT_LT(stored, first.packageSize);
        } else {
            EXPECT_EQ(stored, first.packageSize);
        }

        // The album is edited and the gallery built again: same size, other bytes.
        WriteWholeFile(fixture.GalleryDir() + "galdata.js", newText);
        RecordingObserver again;
        const UploadResult second = fixture.Run(again);
        ASSERT_TRUE(second.done) << second.failureCode << ": " << second.message;
        EXPECT_EQ(second.packageSize, first.packageSize);
        EXPECT_TRUE(second.startedAfresh);
        EXPECT_EQ(second.resumeOffset, 0);
        EXPECT_EQ(ReadWholeFile(site.Photos() + "GAL1/galdata.js"), newText);
        EXPECT_EQ(InstalledDifferences(site.Photos() + "GAL1", fixture.GalleryDir()), "");
        EXPECT_FALSE(FolderExists(site.Photos() + "GAL2"));
    }
}

TEST(UploadEndToEndTest, AChangedPackageOfTheSameSizeRightAfterADoneUploadIsInstalledToo) {
    LighttpdSite site;
    UploadFixture fixture;
    WriteWholeFile(fixture.GalleryDir() + "galdata.js", "var gallery = {n: \"first\"};");
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);
    RecordingObserver first;
    ASSERT_TRUE(fixture.Run(first).done);

    WriteWholeFile(fixture.GalleryDir() + "galdata.js", "var gallery = {n: \"again\"};");
    RecordingObserver second;
    const UploadResult again = fixture.Run(second);
    ASSERT_TRUE(again.done) << again.failureCode << ": " << again.message;
    EXPECT_EQ(again.resumeOffset, 0);
    EXPECT_EQ(ReadWholeFile(site.Photos() + "GAL1/galdata.js"), "var gallery = {n: \"first\"};");
    EXPECT_EQ(ReadWholeFile(site.Photos() + "GAL2/galdata.js"), "var gallery = {n: \"again\"};");
}
