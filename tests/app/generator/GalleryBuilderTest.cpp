// Whole runs of the builder on real photos and clips: files, galdata.js byte for byte, stop.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "BinaryFile.h"
#include "ChildProcess.h"
#include "ClipTestFiles.h"
#include "FileUtils.h"
#include "GalleryBuilder.h"
#include "Options.h"
#include "ProductClient.h"
#include "UnfinishedGallery.h"
#include "Utf16.h"

namespace fs = std::filesystem;

namespace {

// Records what the builder reports; can press Stop when a given progress value arrives.
class RecordingObserver : public IGalleryBuildObserver {
public:
    // When the chosen percent arrives, this sets the flag that the job's idle pointer also points
    // at, and the tests use that flag as the Stop button.
    void OnProgress(int percent) override {
        events.push_back("progress " + std::to_string(percent));
        if (percent == stopAtProgress && stopFlag) stopFlag->store(true);
    }
    void OnStatusText(const std::string& text) override {
        events.push_back("status " + text);
        if (text == stopAtStatus && stopFlag) stopFlag->store(true);
    }
    void OnMessage(const std::string& text) override { messages.push_back(text); }
    void OnItemFailed(const std::string& message) override { failures.push_back(message); }
    // A null index path is logged as "built 0", which the tests expect from a stopped or
    // unfinished run. onBuilt lets a test look at the output at the moment of this report.
    void OnGalleryBuilt(const std::string* indexPath) override {
        events.push_back(indexPath ? "built " + *indexPath : "built 0");
        if (onBuilt) onBuilt();
    }

    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<std::string> failures;
    int stopAtProgress = -1;
    std::string stopAtStatus;
    std::atomic<bool>* stopFlag = nullptr;
    std::function<void()> onBuilt;
};

// The result is UTF-16LE bytes after a byte-order mark, the form the template files are written in
// here.
std::string Utf16File(const std::u16string& text) {
    return Utf16ToLeBytes(u"\uFEFF" + text);
}

class GalleryBuilderTest : public ::testing::Test {
protected:
    // The templates hold the {...} placeholders that galdata.js is checked against. The "blue
    // left" folder matches template 0, and of it only a/ reaches the output, as the first test's
    // listing shows. The text table supplies the two status strings the observer watches for.
    void SetUp() override {
        m_program = m_folder / "program/";
        m_out = m_folder / "ToWeb/";
        for (const char* sub : {"p", "w", "f"}) fs::create_directories(m_out + sub);
        WriteWholeFile(
            m_program + "html/gallery.json",
            Utf16File(u"var gallery = {name: \"{GalleryName}\", rows: {NumRows}, cols: {NumCols}, "
                      u"big: {haveBigImg}, s: {sWidth}x{sHeight}, m: {mWidth}x{mHeight}, "
                      u"b: {bWidth}x{bHeight},\r\ndata: [{GalleryObjects}]};"));
        WriteWholeFile(
            m_program + "html/object.json",
            Utf16File(u"{i: \"{ImageFile}\", d: \"{Description}\", s: \"{SourceMovie}\", f: "
                      u"\"{FlvMovie}\"}"));
        WriteWholeFile(m_program + "html/index.html", Utf16File(u"<html>start</html>"));
        // This picture is used for a clip whose frame cannot be read, as the broken clip's outputs
        // show.
        WriteWholeFile(m_program + "html/video.jpg", test_pictures::MakeQuadrantJpeg(64, 48));
        WriteWholeFile(m_program + "html/blue left/a/script.js", "script");
        WriteWholeFile(m_program + "html/blue left/a/sub/player.swf", "swf");
        WriteWholeFile(m_program + "html/blue left/preview.jpg", "preview");
        COptions options(m_program);
        options.SetDefaults();
        options.m_nRows = 3;
        options.m_nTemplate = 0;
        EXPECT_TRUE(options.SaveOptions().ok());
        m_texts.ParseTextTable(
            u"PreparingImages=Resizing images...\r\nConvertToFlv=Converting to flash video...\r\n");
    }

    std::string Photo(const std::string& name, int32_t width, int32_t height) {
        const std::string path = m_folder / name;
        WriteWholeFile(path, test_pictures::MakeQuadrantJpeg(width, height));
        return path;
    }

    // The stop flag is m_idle, shared with any observer that presses Stop.
    GalleryBuildJob Job(const CAlbum& album) {
        GalleryBuildJob job;
        job.programFolder = m_program;
        job.outputFolder = m_out;
        job.album = album;
        job.idle = &m_idle;
        job.texts = &m_texts;
        // Two picture threads: both photos of an album start before any clip reports.
        job.pictureThreads = 2;
        return job;
    }

    // The item's own angle is 0, so the angle the builder uses can come only from the value.
    static void Add(CAlbum& album, const std::string& path, const std::string& value) {
        album.m_items.push_back({path, 0});
        album.m_mapDescriptions[path] = value;
    }

    TempFolder m_folder;
    std::string m_program;
    std::string m_out;
    std::atomic<bool> m_idle{false};
    CProductClient m_texts;
};

}  // namespace

TEST_F(GalleryBuilderTest, BuildsPhotosClipsAndTheDataFile) {
    CAlbum album;
    // Quotes in the name become &#034;, and the inserted {NumRows} stays literal, so placeholders
    // are not replaced again inside inserted text.
    album.m_strAlbumName = "Trip \"2026\" {NumRows}";
    Add(album, Photo("Sunset.JPG", 400, 300), "Sun \"set\" 'red' {SourceMovie};90");
    fs::copy_file(TestClip("clip320.avi"), m_folder / "Party.AVI");
    Add(album, m_folder / "Party.AVI", "Party;0");
    // Items are numbered by their place in the list: photo 00, clip 01, empty entry 02, unreadable
    // photo 03, broken clip 04. Output names keep the source extension in lower case.
    album.m_items.push_back({"", 0});
    WriteWholeFile(m_folder / "broken.jpeg", "not a picture");
    Add(album, m_folder / "broken.jpeg", "");
    WriteWholeFile(m_folder / "broken.mov", std::string(4000, 'x'));
    // With no stored value this item's description is empty.
    album.m_items.push_back({m_folder / "broken.mov", 0});  // no description stored yet

    RecordingObserver observer;
    GenerateGalleryThread(Job(album), observer);

    // Pictures: the photo turned, the clip's from its first frame, the broken clip's from
    // video.jpg.
    for (const char* file : {"p/00.jpg", "w/00.jpg", "f/00.jpg", "p/01.jpg", "w/01.jpg", "f/01.jpg",
                             "p/04.jpg", "w/04.jpg", "f/04.jpg", "w/01.flv", "index.html",
                             "galdata.js", "a/script.js", "a/sub/player.swf"}) {
        EXPECT_GT(GetFileSize64(m_out + file), 0) << file;
    }
    EXPECT_EQ(ReadWholeFile(m_out + "w/01.avi"), ReadWholeFile(TestClip("clip320.avi")));
    EXPECT_EQ(ReadWholeFile(m_out + "w/04.mov"), ReadWholeFile(m_folder / "broken.mov"));
    EXPECT_EQ(ReadWholeFile(m_out + "index.html"), ReadWholeFile(m_program + "html/index.html"));
    // Nothing for the empty entry and the unreadable photo, no second a/ entry, no leftovers.
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(m_out)) top.push_back(entry.path().filename());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"a", "f", "galdata.js", "index.html", "p", "w"}));
    std::vector<std::string> thumbnails;
    for (const auto& entry : fs::directory_iterator(m_out + "p"))
        thumbnails.push_back(entry.path().filename());
    std::sort(thumbnails.begin(), thumbnails.end());
    EXPECT_EQ(thumbnails, (std::vector<std::string>{"00.jpg", "01.jpg", "04.jpg"}));
    EXPECT_FALSE(fs::exists(m_out + "w/04.flv"));

    // The empty entry has no object. The unreadable photo still gets one with its 03.jpeg name,
    // and the broken clip lists 04.flv although that video was never made. "Party;0" keeps only
    // the text before the semicolon. The cols and picture sizes come from the defaults set up in
    // SetUp.
    const std::u16string expected =
        u"\uFEFFvar gallery = {name: \"Trip &#034;2026&#034; {NumRows}\", rows: 3, cols: 3, big: "
        u"true, "
        u"s: 100x100, m: 400x300, b: 800x600,\r\ndata: ["
        u"{i: \"00.jpg\", d: \"Sun &#034;set&#034; &#039;red&#039; {SourceMovie}\", s: \"\", f: "
        u"\"\"}, "
        u"{i: \"01.jpg\", d: \"Party\", s: \"01.avi\", f: \"01.flv\"}, "
        u"{i: \"03.jpeg\", d: \"\", s: \"\", f: \"\"}, "
        u"{i: \"04.jpg\", d: \"\", s: \"04.mov\", f: \"04.flv\"}]};";
    EXPECT_EQ(ReadWholeFile(m_out + "galdata.js"), Utf16ToLeBytes(expected));

    // The broken clip's conversion is reported and the run goes on to the end; the unreadable
    // photo and the clip without a video fail.
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_NE(observer.messages[0].find("broken.mov"), std::string::npos);
    std::sort(observer.failures.begin(), observer.failures.end());
    ASSERT_EQ(observer.failures.size(), 2u);
    EXPECT_EQ(observer.failures[0].rfind(m_folder / "broken.jpeg: ", 0), 0u)
        << observer.failures[0];
    EXPECT_EQ(observer.failures[1], observer.messages[0]);
    ASSERT_FALSE(observer.events.empty());
    EXPECT_EQ(observer.events.front(), "status Resizing images...");
    EXPECT_EQ(observer.events.back(), "built " + m_out + "index.html");
    std::vector<std::string> itemProgress;
    // Everything from the conversion status to the returning "Resizing images" status is the
    // conversion's own progress. That part is skipped, and only the event right after it is kept.
    // Five items make steps of 20 percent.
    for (size_t i = 0; i < observer.events.size(); ++i) {
        if (observer.events[i] == "status Converting to flash video...") {
            // The clip starts first, then the photos, biggest first; the conversion's own progress
            // runs
            // between the statuses, and the bar then shows the items' progress again.
            while (i < observer.events.size() && observer.events[i] != "status Resizing images...")
                ++i;
            ASSERT_LT(i + 1, observer.events.size());
            itemProgress.push_back(observer.events[++i]);
        } else if (observer.events[i].rfind("progress", 0) == 0) {
            itemProgress.push_back(observer.events[i]);
        }
    }
    EXPECT_EQ(itemProgress,
              (std::vector<std::string>{"progress 0", "progress 20", "progress 60", "progress 60",
                                        "progress 80", "progress 80"}));
}

TEST_F(GalleryBuilderTest, StopsBeforeTheNextItem) {
    CAlbum album;
    for (int i = 0; i < 5; ++i) Add(album, Photo("p" + std::to_string(i) + ".jpg", 160, 120), "");
    RecordingObserver observer;
    // 40 percent of five items is two done, so items 00 to 02 are written and 03 never starts. A
    // stopped run writes no data file, no index and no a/ folder.
    observer.stopAtProgress = 40;  // pressed while the third item (number 02) is under way
    observer.stopFlag = &m_idle;
    GenerateGalleryThread(Job(album), observer);
    for (const char* name : {"00.jpg", "01.jpg", "02.jpg"})
        EXPECT_GT(GetFileSize64(m_out + "w/" + name), 0) << name;
    EXPECT_FALSE(fs::exists(m_out + "w/03.jpg"));
    EXPECT_FALSE(fs::exists(m_out + "galdata.js"));
    EXPECT_FALSE(fs::exists(m_out + "index.html"));
    EXPECT_FALSE(fs::exists(m_out + "a"));
    EXPECT_EQ(observer.events.back(), "built 0");
}

TEST_F(GalleryBuilderTest, StopDuringTheLastItemsConversionEndsTheRunAsStopped) {
    // No item comes after the clip, yet its video is gone: the gallery is not whole, so the run
    // ends as a stopped one and the browser is not opened on it.
    CAlbum album;
    Add(album, TestClip("clip320.avi"), "");
    RecordingObserver observer;
    // Stop is pressed the moment the conversion's status appears, so the clip never gets a video.
    observer.stopAtStatus = "Converting to flash video...";
    observer.stopFlag = &m_idle;
    GenerateGalleryThread(Job(album), observer);
    EXPECT_FALSE(fs::exists(m_out + "w/00.flv"));
    EXPECT_FALSE(fs::exists(m_out + "galdata.js"));
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_EQ(observer.events.back(), "built 0");
}

TEST_F(GalleryBuilderTest, StopDuringAConversionEndsItWithoutAVideo) {
    CAlbum album;
    Add(album, TestClip("clip320.avi"), "");
    for (int i = 1; i <= 6; ++i) Add(album, Photo("p" + std::to_string(i) + ".jpg", 1200, 900), "");
    RecordingObserver observer;
    observer.stopAtStatus = "Converting to flash video...";
    observer.stopFlag = &m_idle;
    GalleryBuildJob job = Job(album);
    // One picture thread keeps the photos in a single queue, so how many started before Stop can
    // be counted from the progress events.
    job.pictureThreads = 1;
    GenerateGalleryThread(std::move(job), observer);
    // The stop ends the conversion: no video, not even a partial one, and no message about it.
    // The clip's pictures and copy are whole; no item starts once Stop is pressed.
    for (const char* file : {"p/00.jpg", "w/00.jpg", "f/00.jpg", "w/00.avi"})
        EXPECT_GT(GetFileSize64(m_out + file), 0) << file;
    EXPECT_FALSE(fs::exists(m_out + "w/00.flv"));
    const auto stop = std::find(observer.events.begin(), observer.events.end(),
                                "status Converting to flash video...");
    ASSERT_NE(stop, observer.events.end());
    const auto restored = std::find(stop, observer.events.end(), "status Resizing images...");
    ASSERT_NE(restored, observer.events.end());
    // After the restored status, only the next event may be a progress update; no item reports
    // after Stop.
    EXPECT_EQ(
        std::count_if(restored + 2, observer.events.end(),
                      [](const std::string& event) { return event.rfind("progress", 0) == 0; }),
        0);
    // The first progress event is the initial 0 that comes before any item, so it is subtracted.
    // Photos 01 onward start in list order because they are all the same size.
    const size_t startedPhotos =
        static_cast<size_t>(std::count_if(
            observer.events.begin(), stop,
            [](const std::string& event) { return event.rfind("progress", 0) == 0; })) -
        1;
    EXPECT_LT(startedPhotos, 6u);
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "0" + std::to_string(i) + ".jpg";
        SCOPED_TRACE(name);
        const bool made = static_cast<size_t>(i) <= startedPhotos;
        EXPECT_EQ(GetFileSize64(m_out + "p/" + name) > 0, made);
        EXPECT_EQ(GetFileSize64(m_out + "f/" + name) > 0, made);
    }
    EXPECT_FALSE(fs::exists(m_out + "galdata.js"));
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_EQ(observer.events.back(), "built 0");
}

TEST_F(GalleryBuilderTest, SpecialAndOversizedFilesFailWithoutHoldingTheRun) {
    CAlbum album;
    const std::string pipePhoto = m_folder / "pipe.jpg";
    const std::string pipeClip = m_folder / "pipe.avi";
    // A FIFO is not a regular file, and opening it for reading would block until a writer
    // appeared.
    ASSERT_EQ(::mkfifo(pipePhoto.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(pipeClip.c_str(), 0600), 0);
    // 3 GB that take no disk: nothing of it may be read.
    const std::string huge = m_folder / "huge.jpg";
    WriteWholeFile(huge, test_pictures::MakeQuadrantJpeg(64, 48));
    // resize_file makes a sparse 3 GB file, so the size check must refuse it before any read.
    fs::resize_file(huge, uint64_t{3} << 30);
    // A header claiming 60000 x 60000 pixels in progressive scans: gigabytes of coefficients.
    std::string claimed = test_pictures::MakeQuadrantJpeg(64, 48);
    // FF C0 becomes FF C2, a progressive frame. Height and width sit at offsets 5 to 8 after the
    // marker, and each is set to 0xEA60, which is 60000.
    const size_t frame = claimed.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    claimed[frame + 1] = '\xC2';
    claimed.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
    WriteWholeFile(m_folder / "claimed.jpg", claimed);
    Add(album, pipePhoto, "");
    Add(album, huge, "");
    Add(album, m_folder / "claimed.jpg", "");
    Add(album, Photo("good.jpg", 64, 48), "");
    Add(album, pipeClip, "");
    RecordingObserver observer;
    GenerateGalleryThread(Job(album), observer);

    EXPECT_EQ(observer.events.back(), "built " + m_out + "index.html");
    EXPECT_GT(GetFileSize64(m_out + "w/03.jpg"), 0);
    for (const char* file : {"p/00.jpg", "p/01.jpg", "p/02.jpg", "w/04.avi", "w/04.flv"})
        EXPECT_FALSE(fs::exists(m_out + file)) << file;
    std::sort(observer.failures.begin(), observer.failures.end());
    // The pipe clip is reported twice, and the good photo, item 03, is still built.
    const std::vector<std::string> expected = {
        m_folder / "claimed.jpg: a picture of 60000 x 60000 pixels is too large to decode",
        huge + ": too large a file for a picture (more than 1024 MB)",
        pipeClip + ": not a regular file", pipeClip + ": not a regular file",
        pipePhoto + ": not a regular file"};
    ASSERT_EQ(observer.failures.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(observer.failures[i].substr(0, expected[i].size()), expected[i]);
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so the process peaked below 1 GB, far less than the huge
    // file or the claimed picture would need.
    EXPECT_LT(usage.ru_maxrss, 1024 * 1024) << "kilobytes at most";
}

TEST_F(GalleryBuilderTest, AMemoryBudgetSmallerThanAnyPhotoStillBuildsEveryPhoto) {
    CAlbum album;
    for (int i = 0; i < 4; ++i) Add(album, Photo("p" + std::to_string(i) + ".jpg", 320, 240), "");
    GalleryBuildJob job = Job(album);
    // A budget of 1 byte is smaller than any photo, yet each photo is still processed.
    job.memoryBudget = 1;
    RecordingObserver observer;
    GenerateGalleryThread(std::move(job), observer);
    for (const char* name : {"00.jpg", "01.jpg", "02.jpg", "03.jpg"})
        EXPECT_GT(GetFileSize64(m_out + "f/" + name), 0) << name;
    EXPECT_TRUE(observer.failures.empty());
}

TEST_F(GalleryBuilderTest, EmptyAlbumAndMissingTemplates) {
    RecordingObserver observer;
    CAlbum album;
    album.m_strAlbumName = "Empty";
    GenerateGalleryThread(Job(album), observer);
    EXPECT_NE(ReadWholeFile(m_out + "galdata.js").find(Utf16ToLeBytes(u"data: []")),
              std::string::npos);
    EXPECT_EQ(observer.events.back(), "built " + m_out + "index.html");

    // No templates at all: an empty galdata.js, an empty a/ and no index.html; still the end
    // message.
    fs::remove_all(m_program + "html");
    fs::remove_all(m_out);
    for (const char* sub : {"p", "w", "f"}) fs::create_directories(m_out + sub);
    Add(album, Photo("one.jpg", 64, 48), "one");
    Add(album, Photo("two.jpg", 64, 48), "two");
    RecordingObserver second;
    GenerateGalleryThread(Job(album), second);
    EXPECT_EQ(GetFileSize64(m_out + "galdata.js"), 0);
    EXPECT_TRUE(fs::is_directory(m_out + "a"));
    EXPECT_TRUE(fs::is_empty(m_out + "a"));
    EXPECT_EQ(second.events.back(), "built " + m_out + "index.html");
}

TEST_F(GalleryBuilderTest, LargeModeTwoWritesNoLargePictures) {
    COptions options(m_program);
    options.LoadOptions();
    // Large mode 2 leaves f/ empty and sets big to false, while the sizes stay the defaults.
    options.m_nLargeMode = 2;
    ASSERT_TRUE(options.SaveOptions().ok());
    CAlbum album;
    Add(album, Photo("a.jpg", 160, 120), "");
    RecordingObserver observer;
    GenerateGalleryThread(Job(album), observer);
    EXPECT_TRUE(fs::is_empty(m_out + "f"));
    EXPECT_NE(ReadWholeFile(m_out + "galdata.js")
                  .find(Utf16ToLeBytes(u"big: false, s: 100x100, m: 400x300, b: 800x600")),
              std::string::npos);
}

TEST_F(GalleryBuilderTest, TheShippedTemplatesMakeAScriptThatKeepsEveryDescriptionIntact) {
    for (const char* file : {"gallery.json", "object.json", "index.html"}) {
        // These are the real templates from the program folder, replacing the simple ones written
        // in SetUp.
        fs::copy_file(std::string(ALBAVISTA_PROGRAM_DIR) + "/html/" + file,
                      m_program + "html/" + file, fs::copy_options::overwrite_existing);
    }
    CAlbum album;
    album.m_strAlbumName = "Name \\ \"quoted\"\n<b>";
    Add(album, Photo("a.jpg", 64, 48),
        "back\\slash \"q\" 'a'\r\nline <script>alert(1)</script>\xE2\x80\xA8;0");
    RecordingObserver observer;
    GenerateGalleryThread(Job(album), observer);
    std::string printed;
    // Node checks for the byte-order mark, evaluates the rest as script, and prints the gallery
    // fields as JSON, so a description that broke the script would make this fail.
    const std::string script =
        "const fs = require('fs'); let t = fs.readFileSync(process.argv[1], 'utf16le');"
        "if (t.charCodeAt(0) !== 0xFEFF) throw new Error('no byte-order mark'); (0, "
        "eval)(t.slice(1));"
        "console.log(JSON.stringify([gallery.name, gallery.rows, gallery.cols, gallery.haveBigImg, "
        "gallery.data]));";
    auto outcome = RunChildProcess({"node", "-e", script, m_out + "galdata.js"},
                                   [&](const std::string& line) { printed += line; });
    ASSERT_TRUE(outcome.ok());
    ASSERT_EQ(outcome.value().exitCode, 0) << outcome.value().errorTail;
    // Quotes become &#034; and &#039;, while the backslash, CR LF, <script> and U+2028 all come
    // through as real characters. The ";0" angle is dropped.
    EXPECT_EQ(printed,
              "[\"Name \\\\ &#034;quoted&#034;\\n<b>\",3,3,true,[{\"imageFile\":\"00.jpg\","
              "\"description\":\"back\\\\slash &#034;q&#034; &#039;a&#039;\\r\\nline "
              "<script>alert(1)</"
              "script>\xE2\x80\xA8\",\"sourceMovie\":\"\",\"flvMovie\":\"\"}]]");
}

TEST_F(GalleryBuilderTest, OnlyAWholeGalleryLosesItsUnfinishedMark) {
    CAlbum album;
    for (int i = 0; i < 3; ++i) Add(album, Photo("p" + std::to_string(i) + ".jpg", 160, 120), "");
    struct Case {
        int stopAtProgress;
        bool whole;
    };
    // A stop at 33 percent of three photos halts after the first and must keep the mark. A run
    // with no stop must remove it.
    for (const Case c : {Case{33, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.whole ? "whole" : "stopped");
        m_idle = false;
        ASSERT_TRUE(MarkGalleryUnfinished(m_out).ok());
        RecordingObserver observer;
        observer.stopAtProgress = c.stopAtProgress;
        observer.stopFlag = &m_idle;
        // The mark is gone before the window hears of a whole gallery, and kept after a stop.
        observer.onBuilt = [&] { EXPECT_EQ(IsGalleryUnfinished(m_out), !c.whole); };
        GenerateGalleryThread(Job(album), observer);
        EXPECT_EQ(IsGalleryUnfinished(m_out), !c.whole);
        EXPECT_EQ(observer.events.back(), c.whole ? "built " + m_out + "index.html" : "built 0");
        // The gallery's own files hold no mark.
        EXPECT_FALSE(fs::exists(m_out + "ToWeb.unfinished"));
    }

    // Without its data file the gallery is not whole either, though the run went to its end.
    fs::remove_all(m_out + "galdata.js");
    // A folder in the data file's place makes writing galdata.js fail, and the run reports one
    // message.
    fs::create_directory(m_out + "galdata.js");
    ASSERT_TRUE(MarkGalleryUnfinished(m_out).ok());
    RecordingObserver observer;
    GenerateGalleryThread(Job(album), observer);
    EXPECT_EQ(observer.messages, std::vector<std::string>{"!!!"});
    EXPECT_EQ(observer.events.back(), "built " + m_out + "index.html");
    // The index path is still reported, but the gallery stays marked unfinished.
    EXPECT_TRUE(IsGalleryUnfinished(m_out));
}
