// Uploads to the project's real u.cgi behind a real lighttpd: a cut-off PUT resumes where it broke
// off, and the installed gallery is the source folder byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "FileUtils.h"
#include "LighttpdSite.h"
#include "UploadFixture.h"
#include "UploadProtocol.h"

namespace {

namespace fs = std::filesystem;

/// Every folder (with a trailing '/') and file below `root`, with the files' bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree[relative + "/"] = "";
        } else {
            tree[relative] = ReadWholeFile(entry.path().string());
        }
    }
    return tree;
}

/// "" when the installed gallery holds the source folder byte for byte, plus nothing but the
/// server's own files (the alias file and the title it keeps); otherwise the names that differ.
std::string InstalledDifferences(const std::string& installed, const std::string& source) {
    std::map<std::string, std::string> got = Tree(installed);
    const std::map<std::string, std::string> want = Tree(source);
    std::string differences;
    for (const auto& [name, bytes] : want) {
        auto found = got.find(name);
        if (found == got.end()) {
            differences += " missing " + name;
        } else if (found->second != bytes) {
            differences += " different " + name;
        }
        if (found != got.end()) got.erase(found);
    }
    for (const auto& [name, bytes] : got) {
        if (name != "alias" && name != "title") differences += " extra " + name;
    }
    return differences;
}

/// The data file of u.cgi's upload store (".gallery.KEY.dat" in the photos folder), or "".
std::string StoreDataFile(const LighttpdSite& site) {
    for (const fs::directory_entry& entry : fs::directory_iterator(site.Photos())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".gallery.", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".dat")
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

}  // namespace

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
