// The builder and the uploader report through the bridge on threads that own what they use: the
// window's handlers run on the UI thread, and a window that closes mid-run is never touched again.
#include <gtest/gtest.h>

#include <filesystem>

#include "BridgedBuildObserver.h"
#include "BridgedUploadObserver.h"
#include "ClipTestFiles.h"
#include "FileUtils.h"
#include "ManualUiQueue.h"
#include "ProductClient.h"
#include "WorkerThreads.h"

namespace fs = std::filesystem;

namespace {

// The window's side: every handler must run on the UI thread while the window is open.
class CWindowTarget final : public IGalleryBuildObserver, public IUploadObserver {
public:
    // The window keeps the bridge so that Record can ask which thread is current and Close can
    // detach it.
    explicit CWindowTarget(const std::shared_ptr<CUiBridge>& bridge) : m_bridge(bridge) {}

    // The window closes once a report reaches closeAtProgress. The default of 1000 is above any
    // percent, so this only closes the window when a test lowers it, for example to 0 to close on
    // the first report.
    void OnProgress(int percent) override {
        Record("progress " + std::to_string(percent));
        if (percent >= closeAtProgress) Close();
    }
    // The conversion test sets closeAtStatus to the table's conversion text, so the window closes
    // on the status report that marks a conversion.
    void OnStatusText(const std::string& text) override {
        Record("status " + text);
        if (text == closeAtStatus) Close();
    }
    void OnMessage(const std::string& text) override { Record("message " + text); }
    // A null path is recorded as "built 0", so a test can tell a build that gave no index from one
    // that named it.
    void OnGalleryBuilt(const std::string* indexPath) override {
        Record(indexPath ? "built " + *indexPath : "built 0");
    }
    std::string GetAlbumName() override { return name; }
    std::string GetAlias() override { return alias; }
    void SetStatusText(const std::string& text) override { Record("status " + text); }
    bool OnUploadDone() override {
        Record("done");
        return true;
    }
    void OnUploadFailed(int code) override { Record("failed " + std::to_string(code)); }
    void OnHttpStatus(const std::string& text) override { Record("http " + text); }
    void OnHttpProgress(int percent) override { Record("http " + std::to_string(percent)); }
    void OnHttpDone() override { Record("http done"); }

    // The window closing: stop the run, release the workers; nothing waits for them.
    void Close() {
        // Repeat calls return here, so the stop flag is set and the bridge detached at most once.
        if (closed) return;
        // The builder holds this same flag from StartBuilder, so setting it before the detach
        // tells the run to end.
        stop->store(true);
        m_bridge->Detach();
        closed = true;
    }

    std::vector<std::string> events;
    bool closed = false;
    bool touchedAfterClose = false;
    bool offUiThread = false;
    int closeAtProgress = 1000;
    std::string closeAtStatus;
    std::string name = "Trip";
    std::string alias;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);

private:
    // Every handler goes through here. Instead of failing at once, it flags a call made after
    // Close or off the UI thread, and each test checks both flags after its loop ends.
    void Record(std::string event) {
        if (closed) touchedAfterClose = true;
        if (!m_bridge->IsUiThread()) offUiThread = true;
        events.push_back(std::move(event));
    }

    std::shared_ptr<CUiBridge> m_bridge;
};

class WorkerBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        m_program = m_folder / "program/";
        m_out = m_folder / "ToWeb/";
        // m_out ends in a slash, so m_out + "w" gives the ToWeb/w folder that the tests later
        // check for copied files.
        for (const char* sub : {"p", "w", "f"}) fs::create_directories(m_out + sub);
        fs::create_directories(m_program);
    }

    std::string Photo(const std::string& name) {
        const std::string path = m_folder / name;
        // Each photo is a newly written 160 by 120 JPEG in the temp folder, so the build has a
        // real picture to process.
        WriteWholeFile(path, test_pictures::MakeQuadrantJpeg(160, 120));
        return path;
    }

    GalleryBuildJob Job(const std::vector<std::string>& paths) {
        GalleryBuildJob job;
        job.programFolder = m_program;
        job.outputFolder = m_out;
        (void)job.album.AddFiles(paths);
        job.album.m_strAlbumName = "Trip";
        return job;
    }

    // The UI thread's loop: runs the workers' calls until every worker has ended.
    void RunUntilWorkersEnd() {
        std::atomic<bool> ended = false;
        // The wait runs on its own thread because waiting on the UI thread would block the queue
        // that the workers' calls need. The one-minute limit makes a stuck worker fail the test
        // instead of hanging it.
        std::thread watcher([&] {
            EXPECT_TRUE(m_workers->WaitUntilNoneRuns(std::chrono::minutes(1)));
            ended = true;
            // Wake lets RunNext return even when nothing is queued, so the loop sees ended and
            // stops.
            m_queue.Wake();
        });
        // Queued calls run here on the test thread, which acts as the UI thread, until RunNext
        // returns false once ended is set.
        while (m_queue.RunNext([&] { return ended.load(); })) {
        }
        watcher.join();
    }

    // Starts the builder with a stop flag and a text table that only its thread keeps.
    void StartBuilder(GalleryBuildJob job, CWindowTarget& window) {
        // The table's single ConvertToFlv entry gives the status text the conversion test closes
        // on. The table is moved into the builder so that only its thread keeps it.
        auto texts = std::make_shared<CProductClient>();
        texts->ParseTextTable(u"ConvertToFlv=Converting to flash video...\r\n");
        // Reports reach the window only through the bridged observer, and so only through the UI
        // queue.
        m_workers->StartGalleryBuilder(std::move(job), window.stop, std::move(texts),
                                       std::make_unique<CBridgedBuildObserver>(m_bridge, window));
    }

    TempFolder m_folder;
    std::string m_program;
    std::string m_out;
    CManualUiQueue m_queue;
    // The bridge posts through the manual queue, so a worker's calls run only inside RunNext on
    // the test thread.
    std::shared_ptr<CUiBridge> m_bridge = CUiBridge::Create(m_queue.Poster());
    std::shared_ptr<CWorkerThreads> m_workers = CWorkerThreads::Create();
};

}  // namespace

TEST_F(WorkerBridgeTest, ABuildReportsToTheWindowOnTheUiThread) {
    CWindowTarget window(m_bridge);
    StartBuilder(Job({Photo("a.jpg"), Photo("b.jpg")}), window);
    RunUntilWorkersEnd();
    EXPECT_FALSE(window.offUiThread);
    ASSERT_FALSE(window.events.empty());
    // The built report must come last and name index.html in the output folder. A non-empty
    // w/01.jpg shows the first photo was written.
    EXPECT_EQ(window.events.back(), "built " + m_out + "index.html");
    EXPECT_GT(GetFileSize64(m_out + "w/01.jpg"), 0);
}

TEST_F(WorkerBridgeTest, ClosingTheWindowMidBuildStopsItAndNothingTouchesTheWindowAgain) {
    CWindowTarget window(m_bridge);
    window.closeAtProgress = 0;  // the first progress report: the user closes the window
    // Four photos leave work after the first progress report, so the stop flag is seen mid-run.
    StartBuilder(Job({Photo("a.jpg"), Photo("b.jpg"), Photo("c.jpg"), Photo("d.jpg")}), window);
    RunUntilWorkersEnd();
    EXPECT_TRUE(window.closed);
    EXPECT_FALSE(window.touchedAfterClose);
    // Reports after the close are not recorded, so the last event is the report that closed the
    // window.
    EXPECT_EQ(window.events.back(), "progress 0");
    EXPECT_FALSE(fs::exists(m_out + "galdata.js"));
}

TEST_F(WorkerBridgeTest, ClosingTheWindowDuringAConversionEndsItWithoutAVideo) {
    CWindowTarget window(m_bridge);
    window.closeAtStatus = "Converting to flash video...";
    // The clip is second of three files. It is copied as w/01.avi, but the stop leaves no
    // w/01.flv.
    StartBuilder(Job({Photo("a.jpg"), TestClip("ten.avi"), Photo("c.jpg")}), window);
    RunUntilWorkersEnd();
    EXPECT_TRUE(window.closed);
    EXPECT_FALSE(window.touchedAfterClose);
    EXPECT_GT(GetFileSize64(m_out + "w/01.avi"), 0);
    EXPECT_FALSE(fs::exists(m_out + "w/01.flv"));
    // Photos may run beside the conversion; a stopped run writes no data file.
    EXPECT_FALSE(fs::exists(m_out + "galdata.js"));
}

TEST_F(WorkerBridgeTest, TheUploaderReadsNameAndAliasAndKeepsTheLastOnesOnceTheWindowIsGone) {
    CWindowTarget window(m_bridge);
    window.name = "Summer";
    window.alias = "sea";
    // "at start" and "start alias" are the values the results fall back to. A name read while
    // attached comes from the window and is kept, and an alias never read before Detach gives the
    // start value.
    CBridgedUploadObserver observer(m_bridge, window, "at start", "start alias");
    std::vector<std::string> read;
    std::atomic<bool> finished = false;
    std::thread worker([&] {
        read.push_back(observer.GetAlbumName());
        observer.OnHttpProgress(50);
        m_bridge->Detach();  // the window closes between two requests
        read.push_back(observer.GetAlbumName());
        read.push_back(observer.GetAlias());  // never read while the window was open
        // Calls after Detach reach no handler, so events holds only "http 50".
        observer.OnUploadFailed(911);
        finished = true;
        m_queue.Wake();
    });
    while (m_queue.RunNext([&] { return finished.load(); })) {
    }
    worker.join();
    EXPECT_EQ(read, (std::vector<std::string>{"Summer", "Summer", "start alias"}));
    EXPECT_EQ(window.events, std::vector<std::string>{"http 50"});
    EXPECT_FALSE(window.offUiThread);
}

TEST_F(WorkerBridgeTest, WorkerThreadsAreCountedUntilTheyEnd) {
    std::mutex gate;
    // Holding the gate keeps the started task blocked, so Running stays at 1 and a zero wait
    // returns false.
    std::unique_lock hold(gate);
    m_workers->Start([&gate] { std::lock_guard wait(gate); });
    EXPECT_EQ(m_workers->Running(), 1);
    EXPECT_FALSE(m_workers->WaitUntilNoneRuns(std::chrono::milliseconds(0)));
    // Releasing the gate lets the task end. The wait then returns true and the count falls to 0.
    hold.unlock();
    EXPECT_TRUE(m_workers->WaitUntilNoneRuns(std::chrono::minutes(1)));
    EXPECT_EQ(m_workers->Running(), 0);
}
