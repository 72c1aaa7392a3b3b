// u.cgi behind a real lighttpd: uploads, broken and racing uploads, login, removal, hostile input.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "FileDigest.h"
#include "FileUtils.h"
#include "UploadStore.h"
#include "WebsiteTestSupport.h"

namespace fs = std::filesystem;

namespace {

/// The application's side of one upload, request by request.
class CUploader {
public:
    CUploader(const CLighttpd& server, std::string album, std::string package,
              std::string alias = "")
        : m_server(server),
          m_album(std::move(album)),
          m_package(std::move(package)),
          m_alias(std::move(alias)) {}

    /// From now on every request carries a publish id made from `seed` and the package's digest,
    /// as the application's requests do.
    void MarkPublish(const std::string& seed) {
        m_publishLines = {"X-PackageSha256: " + Sha256OfText(m_package),
                          "X-PublishId: " + Sha256OfText(seed).substr(0, 32)};
    }

    /// `timeoutMs`: the client stops waiting for the reply after that long.
    std::string Init(std::optional<long> timeoutMs = std::nullopt) const {
        return Command("INIT", {"X-FileSize: " + Size()}, timeoutMs).body;
    }
    std::string Put(size_t offset, std::optional<size_t> cutAfter = std::nullopt,
                    std::function<void()> beforeCut = {}) const {
        HttpRequest request = Request("PUT", {});
        request.method = "PUT";
        request.body = m_package.substr(offset);
        request.cutAfter = cutAfter;
        request.beforeCut = std::move(beforeCut);
        return Send(request).body;
    }
    /// A PUT of the whole package that stops after `pauseAt` bytes until `onPause` returns, then
    /// goes on and breaks off after `cutAfter` bytes once `beforeCut` has returned.
    std::string PutPausedThenCut(size_t pauseAt, std::function<void()> onPause, size_t cutAfter,
                                 std::function<void()> beforeCut) const {
        HttpRequest request = Request("PUT", {});
        request.method = "PUT";
        request.body = m_package;
        request.pauseAt = pauseAt;
        request.onPause = std::move(onPause);
        request.cutAfter = cutAfter;
        request.beforeCut = std::move(beforeCut);
        return Send(request).body;
    }
    /// A PUT of the whole package that stops after `pauseAt` bytes until `onPause` returns.
    std::string PutPausing(size_t pauseAt, std::function<void()> onPause) const {
        HttpRequest request = Request("PUT", {});
        request.method = "PUT";
        request.body = m_package;
        request.pauseAt = pauseAt;
        request.onPause = std::move(onPause);
        return Send(request).body;
    }
    std::string End(std::optional<long> timeoutMs = std::nullopt) const {
        std::vector<std::string> headers;
        if (!m_alias.empty()) headers.push_back("X-GalleryAlias: " + m_alias);
        headers.push_back("X-Private: 0");
        headers.push_back("X-FileSize: " + Size());
        return Command("END", headers, timeoutMs).body;
    }
    /// INIT, PUT from the offset INIT gave, END; the final reply ("DONE", "OK" or an error).
    std::string Run() const {
        const std::string init = Init();
        if (init == "DONE" || init.rfind("OK", 0) != 0) return init;
        Put(std::stoul(init.substr(2)));
        return End();
    }

private:
    std::string Size() const { return std::to_string(m_package.size()); }
    HttpRequest Request(const std::string& command, const std::vector<std::string>& extra) const {
        HttpRequest request;
        request.url = m_server.CgiUrl();
        request.headers = AuthHeaders();
        request.headers.push_back("X-GalleryName: G" + NameTokenOf(m_album));
        request.headers.insert(request.headers.end(), extra.begin(), extra.end());
        request.headers.push_back("X-Command: " + command);
        request.headers.insert(request.headers.end(), m_publishLines.begin(),
                               m_publishLines.end());
        return request;
    }
    HttpReply Command(const std::string& command, const std::vector<std::string>& extra,
                      std::optional<long> timeoutMs = std::nullopt) const {
        HttpRequest request = Request(command, extra);
        request.timeoutMs = timeoutMs;
        HttpReply reply = Send(request);
        if (!timeoutMs) {
            EXPECT_EQ(reply.Header("Content-Type"), "text/plain");
        }
        return reply;
    }

    const CLighttpd& m_server;
    std::string m_album;
    std::string m_package;
    std::string m_alias;
    std::vector<std::string> m_publishLines;
};

/// Every file below `folder` with its content, paths relative to it.
std::map<std::string, std::string> Tree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        tree[relative] = entry.is_directory() ? "/" : ReadWholeFile(entry.path().string());
    }
    return tree;
}

/// What a sample package unpacks to, for comparing trees.
std::map<std::string, std::string> ExpectedTree(const std::string& marker, size_t pictureBytes,
                                                const std::string& album) {
    CSiteCopy scratch;
    const std::string folder = scratch.Root() + "/expected";
    fs::create_directories(folder + "/p");
    for (const char* sub : {"w", "f", "a"}) fs::create_directories(folder + "/" + sub);
    WriteWholeFile(folder + "/index.html", "<html>" + marker + "</html>");
    WriteWholeFile(folder + "/galdata.js", "var gallery = '" + marker + "';");
    for (int i = 0; i < 3; ++i) {
        std::string picture(pictureBytes, static_cast<char>('a' + i));
        picture.replace(0, std::min(marker.size(), picture.size()),
                        marker.substr(0, picture.size()));
        WriteWholeFile(folder + "/p/0" + std::to_string(i) + ".jpg", picture);
    }
    WriteWholeFile(folder + "/a/script.js", "// " + marker);
    WriteWholeFile(folder + "/title", album);
    return Tree(folder);
}

std::set<std::string> GalleryFolders(const CSiteCopy& site) {
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(site.Photos())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("GAL", 0) == 0) folders.insert(name);
    }
    return folders;
}

std::set<std::string> IndexedFolders(const CSiteCopy& site) {
    std::set<std::string> folders;
    const std::string page = ReadWholeFile(site.Photos() + "/index.html");
    for (size_t at = 0; (at = page.find("<input name=", at)) != std::string::npos; ++at) {
        const size_t begin = at + 12;
        folders.insert(page.substr(begin, page.find(' ', begin) - begin));
    }
    return folders;
}

class UploadServerTest : public ::testing::Test {
protected:
    std::string Login(const std::string& email, const std::string& password,
                      HttpReply* reply = nullptr) {
        return LoginCookies(m_server, email, password, reply);
    }
    HttpReply Remove(const std::string& dir, const std::string& cookies) {
        return RemoveGalleryAsBrowser(m_server, dir, cookies);
    }
    CUploadStore StoreOf(const std::string& album) const {
        return CUploadStore(m_site.Photos() + "/", NameTokenOf(album));
    }
    /// The hidden work folders in HTDOCS.
    std::vector<std::string> WorkFolders() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_site.Photos())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".install.", 0) == 0 || name.rfind(".remove.", 0) == 0)
                names.push_back(name);
        }
        return names;
    }
    CSiteCopy m_site;
    CLighttpd m_server{m_site};
};

TEST_F(UploadServerTest, AFullUploadInstallsTheGallery) {
    const std::string package = SampleGalleryPackage("summer", 5000);
    CUploader uploader(m_server, "Summer", package, "summer");
    EXPECT_EQ(uploader.Init(), "OK0");
    EXPECT_EQ(uploader.Put(0), "OK");
    EXPECT_EQ(uploader.End(), "OK");
    auto expected = ExpectedTree("summer", 5000, "Summer");
    expected["alias"] = m_site.Photos().substr(0, 0) + "../htdocs/photos/summer";
    EXPECT_EQ(Tree(m_site.Photos() + "/GAL1"), expected);
    EXPECT_EQ(Get(m_server.Url("/photos/summer/index.html")).body, "<html>summer</html>");
    EXPECT_FALSE(fs::exists(StoreOf("Summer").ParamPath()));
    EXPECT_FALSE(fs::exists(StoreOf("Summer").DataPath()));
    EXPECT_TRUE(WorkFolders().empty());
    const HttpReply index = Get(m_server.Url("/photos/"));
    EXPECT_NE(index.body.find("<a href=/photos/GAL1>Summer</a>"), std::string::npos) << index.body;
}

TEST_F(UploadServerTest, ABrokenUploadResumesWhereItBroke) {
    const std::string package = SampleGalleryPackage("resumed", 300000);
    CUploader uploader(m_server, "Resumed", package);
    ASSERT_EQ(uploader.Init(), "OK0");
    // The connection breaks only once the server has stored some of the bytes sent before it.
    const std::string data = StoreOf("Resumed").DataPath();
    uploader.Put(0, 400000, [&] {
        for (int wait = 0; wait < 200 && GetFileSize64(data) <= 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const std::string init = uploader.Init();
    ASSERT_EQ(init.rfind("OK", 0), 0u) << init;
    const size_t stored = std::stoul(init.substr(2));
    EXPECT_GT(stored, 0u);
    EXPECT_LE(stored, 400000u);
    // The program of the broken PUT may still store what the web server had taken in: the store
    // holds the package's first bytes in order, at least as many as INIT counted.
    const std::string held = ReadWholeFile(data);
    EXPECT_GE(held.size(), stored);
    EXPECT_EQ(held, package.substr(0, held.size()));
    EXPECT_EQ(uploader.End(), "ERR03");
    EXPECT_EQ(uploader.Put(stored), "OK");
    EXPECT_EQ(uploader.End(), "OK");
    EXPECT_EQ(Tree(m_site.Photos() + "/GAL1"), ExpectedTree("resumed", 300000, "Resumed"));
}

TEST_F(UploadServerTest, AResumeCompletesWhenTheBrokenBodyIsStillStoredAfterInitCounted) {
    // u.cgi stores a body 256 KiB at a time.
    constexpr size_t kCounted = 2 * 256 * 1024;
    constexpr size_t kStoredAfter = 4 * 256 * 1024;
    const std::string package = SampleGalleryPackage("late", 500000);
    ASSERT_GT(package.size(), kStoredAfter);
    CUploader uploader(m_server, "Late", package);
    ASSERT_EQ(uploader.Init(), "OK0");
    const std::string data = StoreOf("Late").DataPath();
    const auto storedReaches = [&](size_t size) {
        return WaitFor([&] { return GetFileSize64(data) == static_cast<int64_t>(size); });
    };
    std::string init;
    uploader.PutPausedThenCut(
        kCounted,
        [&] {
            // The client gave up on this PUT and asks where to resume...
            EXPECT_TRUE(storedReaches(kCounted));
            init = uploader.Init();
        },
        kStoredAfter,
        // ... while the program of the PUT still stores what the web server had taken in.
        [&] { EXPECT_TRUE(storedReaches(kStoredAfter)); });
    ASSERT_EQ(init, "OK" + std::to_string(kCounted));
    EXPECT_EQ(uploader.Put(kCounted), "OK") << "the bytes stored since are passed over";
    EXPECT_EQ(uploader.End(), "OK");
    EXPECT_EQ(Tree(m_site.Photos() + "/GAL1"), ExpectedTree("late", 500000, "Late"));
}

TEST_F(UploadServerTest, ResumesRightAfterACutComplete) {
    // INIT, PUT from the offset it gives and END sent at once after a PUT broke off, however the
    // broken PUT's program and the new requests interleave; every other upload is marked with a
    // publish id, as the application's are.
    constexpr int kResumes = 20;
    int failed = 0;
    std::string replies;
    for (int i = 0; i < kResumes; ++i) {
        const std::string marker = "cut" + std::to_string(100 + i);
        CUploader uploader(m_server, "Cut " + std::to_string(i),
                           SampleGalleryPackage(marker, 1000000));
        if (i % 2 == 1) uploader.MarkPublish(marker);
        ASSERT_EQ(uploader.Init(), "OK0");
        uploader.Put(0, 2000000);
        const std::string init = uploader.Init();
        const std::string put =
            init.rfind("OK", 0) == 0 ? uploader.Put(std::stoul(init.substr(2))) : "";
        const std::string end = uploader.End();
        if (end != "OK") {
            ++failed;
            replies += " " + init + "/" + put + "/" + end;
        }
    }
    EXPECT_EQ(failed, 0) << replies;
    EXPECT_EQ(GalleryFolders(m_site).size(), static_cast<size_t>(kResumes));
}

TEST_F(UploadServerTest, AnUploadWhoseBytesAllArrivedInstallsAtInit) {
    const std::string package = SampleGalleryPackage("complete");
    CUploader uploader(m_server, "Complete", package);
    ASSERT_EQ(uploader.Init(), "OK0");
    ASSERT_EQ(uploader.Put(0), "OK");
    EXPECT_EQ(uploader.Init(), "DONE");
    EXPECT_EQ(Tree(m_site.Photos() + "/GAL1"), ExpectedTree("complete", 1000, "Complete"));
}

TEST_F(UploadServerTest, ConcurrentUploadsAllInstallOnceWholeAndUnmixed) {
    constexpr int kUploads = 6;
    std::mutex mutex;
    std::map<std::string, int> installed;  // album -> times reported installed
    std::vector<std::thread> threads;
    for (int i = 0; i < kUploads; ++i) {
        threads.emplace_back([&, i] {
            const std::string album = "Album" + std::to_string(i);
            CUploader uploader(
                m_server, album,
                SampleGalleryPackage("marker" + std::to_string(i), 200000 + i * 1000));
            // A failed run is tried again, as a user would; it must never end in a second copy.
            for (int attempt = 0; attempt < 4; ++attempt) {
                const std::string reply = uploader.Run();
                if (reply == "OK" || reply == "DONE") {
                    std::lock_guard<std::mutex> guard(mutex);
                    ++installed[album];
                    return;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(installed.size(), static_cast<size_t>(kUploads)) << "every upload gets through";
    const std::set<std::string> folders = GalleryFolders(m_site);
    EXPECT_EQ(folders.size(), installed.size());
    std::set<std::string> found;
    for (const std::string& folder : folders) {
        const auto tree = Tree(m_site.Photos() + "/" + folder);
        const std::string album = tree.count("title") ? tree.at("title") : "";
        SCOPED_TRACE(folder + " holds " + album);
        ASSERT_EQ(installed.count(album), 1u) << "installed without being reported";
        EXPECT_EQ(installed.at(album), 1);
        const int i = album.back() - '0';
        EXPECT_EQ(tree, ExpectedTree("marker" + std::to_string(i), 200000 + i * 1000, album))
            << "whole and unmixed";
        EXPECT_TRUE(found.insert(album).second) << "installed twice";
    }
    EXPECT_EQ(IndexedFolders(m_site), folders);
    EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(UploadServerTest, ASlowUploadHoldsUpNoOtherRequest) {
    ASSERT_EQ(CUploader(m_server, "Keep", SampleGalleryPackage("keep")).Run(), "OK");
    const std::string package = SampleGalleryPackage("slow", 400000);
    CUploader slow(m_server, "Slow", package);
    ASSERT_EQ(slow.Init(), "OK0");
    const std::string data = StoreOf("Slow").DataPath();
    std::promise<void> paused;
    std::promise<void> resume;
    std::string putReply;
    std::thread put([&] {
        putReply = slow.PutPausing(package.size() / 2, [&] {
            // u.cgi is inside the body now: it has stored some of it and waits for the rest.
            EXPECT_TRUE(WaitFor([&] { return GetFileSize64(data) > 0; }));
            paused.set_value();
            resume.get_future().wait();
        });
    });
    paused.get_future().wait();

    // While the body stands still half-way, the index, a login, a removal and another album's
    // upload all go through (each would wait out its 20 s limit behind a lock held by the PUT).
    HttpRequest index;
    index.url = m_server.CgiUrl() + "?op=index";
    index.timeoutMs = 20000;
    EXPECT_EQ(Send(index).body, "INDEX");
    const std::string cookies = Login(EncodedExampleEmail(), ALBAVISTA_EXAMPLE_PASSWORD);
    EXPECT_NE(cookies.find("pass="), std::string::npos);
    EXPECT_EQ(Remove("GAL1", cookies).status, 302);
    EXPECT_EQ(CUploader(m_server, "Beside", SampleGalleryPackage("beside")).Run(), "OK");
    resume.set_value();
    put.join();

    EXPECT_EQ(putReply, "OK");
    EXPECT_EQ(slow.End(), "OK");
    EXPECT_EQ(GalleryFolders(m_site), (std::set<std::string>{"GAL1", "GAL2"}));
    EXPECT_EQ(Tree(m_site.Photos() + "/GAL1"), ExpectedTree("beside", 1000, "Beside"));
    EXPECT_EQ(Tree(m_site.Photos() + "/GAL2"), ExpectedTree("slow", 400000, "Slow"));
}

TEST_F(UploadServerTest, ALostReplyOrABusyLockInstallsTwiceOnlyAClientWithoutIdentityAtInit) {
    const std::string package = SampleGalleryPackage("once", 5000);
    const std::string program = m_site.Path("cgi-bin/u.cgi");
    const struct {
        const char* command;  // the request whose reply gets lost
        bool marked;          // the client sends the package digest and a publish id
    } cases[] = {{"END", false}, {"END", true}, {"INIT", true}, {"INIT", false}};
    for (const auto& c : cases) {
        const std::string album =
            std::string("Once ") + c.command + (c.marked ? " marked" : " unmarked");
        SCOPED_TRACE(album);
        CUploader uploader(m_server, album, package);
        if (c.marked) uploader.MarkPublish(album);
        ASSERT_EQ(uploader.Init(), "OK0");
        ASSERT_EQ(uploader.Put(0), "OK");
        const auto send = [&](std::optional<long> timeoutMs) {
            return std::string(c.command) == "END" ? uploader.End(timeoutMs)
                                                   : uploader.Init(timeoutMs);
        };
        // What the client does with a reply: a resume offset sends the package from there and
        // then END; anything else ends its run.
        const auto goOn = [&](const std::string& reply) {
            if (reply.rfind("OK", 0) != 0 || reply == "OK") return reply;
            EXPECT_EQ(uploader.Put(std::stoul(reply.substr(2))), "OK");
            return uploader.End();
        };
        CHeldSiteLock held(m_site.Path("conf/u.cfg"));
        // The client gives up on a request that waits for the lock: its reply is lost, but u.cgi
        // goes on. The client sends the request again.
        EXPECT_EQ(send(300), "");
        std::string again;
        std::thread resent([&] { again = send(std::nullopt); });
        WaitFor([&] { return CountProcessesOf(program) >= 2; });
        held.Release();
        resent.join();
        EXPECT_TRUE(WaitFor([&] { return CountProcessesOf(program) == 0; }));
        const std::string last = goOn(again);
        EXPECT_TRUE(last == "OK" || last == "DONE") << again << " then " << last;
        // Another reply lost: the client sends its request once more, after all have ended.
        const std::string onceMore = goOn(send(std::nullopt));
        EXPECT_TRUE(onceMore == "OK" || onceMore == "DONE") << onceMore;

        size_t copies = 0;
        for (const std::string& folder : GalleryFolders(m_site)) {
            if (ReadWholeFile(m_site.Photos() + "/" + folder + "/title") != album) continue;
            std::map<std::string, std::string> tree = Tree(m_site.Photos() + "/" + folder);
            tree.erase("publish");  // the publish id that the server keeps with a marked upload
            EXPECT_TRUE(tree == ExpectedTree("once", 5000, album)) << folder << " is not whole";
            ++copies;
        }
        if (c.marked || std::string(c.command) == "END") {
            EXPECT_EQ(copies, 1u);
        } else {
            // Known by album name and size alone, an INIT that comes after the installation
            // cannot be told from the INIT of another package of that album and size: it starts
            // a new upload, which the client then sends whole. One copy more for each INIT reply
            // "DONE" that got lost, never a lost upload.
            EXPECT_EQ(copies, again == "DONE" ? 2u : 3u);
        }
    }
    EXPECT_EQ(IndexedFolders(m_site), GalleryFolders(m_site));
    EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(UploadServerTest, TwoPackagesOfOneNameAndSizeAreNeverJoined) {
    // Two clients without the identity headers, one album name, packages of one size and other
    // bytes, both PUT from 0: the first holds after u.cgi stored its first 256 KiB, the second
    // sends its whole body meanwhile, then the first goes on.
    constexpr size_t kPiece = 256 * 1024;
    const std::string a = SampleGalleryPackage("joinaa", 200000);
    const std::string b = SampleGalleryPackage("joinbb", 200000);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 2 * kPiece);
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A holds, B sends" : "B holds, A sends");
        const std::string album = aFirst ? "Join one" : "Join two";
        const CUploader first(m_server, album, aFirst ? a : b);
        const CUploader second(m_server, album, aFirst ? b : a);
        ASSERT_EQ(first.Init(), "OK0");
        ASSERT_EQ(second.Init(), "OK0");
        const std::string data = StoreOf(album).DataPath();
        std::string secondPut;
        const std::string firstPut = first.PutPausing(kPiece, [&] {
            EXPECT_TRUE(WaitFor([&] { return GetFileSize64(data) == int64_t{kPiece}; }));
            secondPut = second.Put(0);
        });
        EXPECT_EQ(secondPut, "ERR03") << "its bytes differ from those stored";
        EXPECT_EQ(firstPut, "OK");
        EXPECT_EQ(first.End(), "OK");
        const std::string folder = "GAL" + std::to_string(aFirst ? 1 : 2);
        EXPECT_EQ(Tree(m_site.Photos() + "/" + folder),
                  ExpectedTree(aFirst ? "joinaa" : "joinbb", 200000, album));
    }
    EXPECT_EQ(GalleryFolders(m_site).size(), 2u);
}

TEST_F(UploadServerTest, AKilledInstallationLeavesNoPartOfAGallery) {
    CPackageBytes bytes;
    bytes.File("index.html", "<html>many</html>").Folder("p\\");
    for (int i = 0; i < 4000; ++i)
        bytes.File("p\\" + std::to_string(i) + ".jpg", std::string(2000, static_cast<char>(i)));
    const std::string package = bytes.Bytes();
    CUploader uploader(m_server, "Many", package);
    ASSERT_EQ(uploader.Init(), "OK0");
    ASSERT_EQ(uploader.Put(0), "OK");
    ASSERT_TRUE(Get(m_server.CgiUrl() + "?op=index").body == "INDEX");

    CCgiProcess end(m_site, UploadVariables("END", "Many",
                                            {{"HTTP_X_FILESIZE", std::to_string(package.size())}}));
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> work = WorkFolders();
        return !work.empty() && fs::exists(m_site.Photos() + "/" + work.front() + "/index.html");
    }));
    {
        // With the lock held the installation cannot put the gallery in place: it dies unpacking.
        CHeldSiteLock held(m_site.Path("conf/u.cfg"));
        ASSERT_EQ(WorkFolders().size(), 1u)
            << "the unpacking ended before the test could hold the lock";
        end.Kill();
    }
    EXPECT_TRUE(GalleryFolders(m_site).empty());
    EXPECT_TRUE(IndexedFolders(m_site).empty());
    EXPECT_EQ(Get(m_server.Url("/photos/GAL1/index.html")).status, 404);
    EXPECT_EQ(WorkFolders().size(), 1u);

    // A later request removes what the killed one left; the stored upload then installs once.
    EXPECT_EQ(Get(m_server.CgiUrl() + "?op=index").body, "INDEX");
    EXPECT_TRUE(WorkFolders().empty());
    EXPECT_EQ(uploader.End(), "OK");
    EXPECT_EQ(GalleryFolders(m_site), std::set<std::string>{"GAL1"});
    EXPECT_EQ(Tree(m_site.Photos() + "/GAL1").size(), 4000u + 3u)
        << "index.html, p, title and every picture";
    EXPECT_EQ(uploader.End(), "OK");
    EXPECT_EQ(GalleryFolders(m_site), std::set<std::string>{"GAL1"});
}

TEST_F(UploadServerTest, LoginSessionsAndRemoval) {
    ASSERT_EQ(CUploader(m_server, "First", SampleGalleryPackage("first"), "first").Run(), "OK");
    ASSERT_EQ(CUploader(m_server, "Second", SampleGalleryPackage("second")).Run(), "OK");

    HttpReply wrong;
    EXPECT_EQ(Login("admin%40example.com", "wrong", &wrong), "");
    EXPECT_EQ(wrong.status, 302);
    EXPECT_EQ(wrong.Header("Location"), "/login_in.html");

    const std::string encoded = EncodedExampleEmail();
    const HttpReply viaGet = Get(m_server.CgiUrl() + "?op=login&email=" + encoded +
                                 "&password=" + ALBAVISTA_EXAMPLE_PASSWORD);
    EXPECT_EQ(viaGet.status, 405) << "a password never travels in a URL";
    EXPECT_TRUE(viaGet.SetCookies().empty());
    EXPECT_EQ(Login(encoded, std::string(ALBAVISTA_EXAMPLE_PASSWORD) + "%00junk"), "");

    HttpReply right;
    const std::string cookies = Login(encoded, ALBAVISTA_EXAMPLE_PASSWORD, &right);
    EXPECT_EQ(right.status, 302);
    EXPECT_EQ(right.Header("Location"), "/close.html");
    const std::vector<std::string> setCookies = right.SetCookies();
    ASSERT_EQ(setCookies.size(), 3u);
    EXPECT_EQ(setCookies[0], "login=" + encoded + "; path=/; HttpOnly; SameSite=Strict");
    EXPECT_EQ(setCookies[1].rfind("pass=", 0), 0u);
    EXPECT_EQ(setCookies[1].find(ALBAVISTA_EXAMPLE_PASSWORD), std::string::npos)
        << "never the password";
    EXPECT_NE(setCookies[1].find("; HttpOnly; SameSite=Strict"), std::string::npos);
    EXPECT_EQ(setCookies[2], "photocookie=set; path=/; SameSite=Strict");

    const struct {
        const char* why;
        std::string cookies;
    } refused[] = {
        {"no cookies", ""},
        {"password in the cookie",
         "login=" + encoded + "; pass=" + ALBAVISTA_EXAMPLE_PASSWORD + "; photocookie=set"},
        {"session of another user",
         "login=user%40example.com; " + cookies.substr(cookies.find("pass="))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        const HttpReply reply = Remove("GAL1", c.cookies);
        EXPECT_EQ(reply.status, 302);
        EXPECT_EQ(reply.Header("Location"), "/login.html");
        EXPECT_TRUE(fs::is_directory(m_site.Photos() + "/GAL1"));
    }

    const HttpReply removed = Remove("GAL1", cookies);
    EXPECT_EQ(removed.status, 302);
    EXPECT_EQ(removed.Header("Location"), "/photos/");
    EXPECT_FALSE(fs::exists(m_site.Photos() + "/GAL1"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_site.Photos() + "/first")));
    EXPECT_EQ(IndexedFolders(m_site), std::set<std::string>{"GAL2"});
}

TEST_F(UploadServerTest, HostileInputChangesNothingOutsideHtdocs) {
    ASSERT_EQ(CUploader(m_server, "Keep", SampleGalleryPackage("keep")).Run(), "OK");
    const auto outside = [&] {
        auto snapshot = m_site.Snapshot();
        std::erase_if(snapshot, [&](const auto& entry) {
            return entry.first.rfind(m_site.Photos(), 0) == 0 ||
                   entry.first.rfind(m_site.Root() + "/lighttpd", 0) == 0 ||
                   entry.first.rfind(m_site.Path("conf/sessions"), 0) == 0;
        });
        return snapshot;
    };
    const auto before = outside();

    const std::string cookies = Login("admin%40example.com", ALBAVISTA_EXAMPLE_PASSWORD);
    const std::string packages[] = {
        CPackageBytes().File("..\\..\\..\\conf\\u.cfg", "HTDOCS=/\n").Bytes(),
        CPackageBytes().Folder("p\\").File("p\\..\\..\\login.html", "x").Bytes(),
        CPackageBytes().File("\\tmp\\albavista-evil", "x").Bytes(),
        CPackageBytes().File("alias", "../htdocs/login.html").Bytes(),
    };
    int album = 0;
    for (const std::string& package : packages) {
        SCOPED_TRACE(album);
        CUploader(m_server, "Hostile" + std::to_string(album++), package).Run();
    }
    for (const char* alias : {"../../conf/passwd", "..", "GAL1", "index.html", "templates",
                              "gallery.dat", "/tmp/x", "../login.html", ".htaccess"}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(
            CUploader(m_server, std::string("Alias") + alias, SampleGalleryPackage("a"), alias)
                .Run(),
            "OK");
    }
    for (const char* dir : {"..", "..%2F..%2Fconf", "%2E%2E", "GAL1%2F..%2F..", "templates",
                            "index.html", "GAL01", "%2Ftmp", "", "GAL1%00"}) {
        SCOPED_TRACE(dir);
        const HttpReply reply = Remove(dir, cookies);
        EXPECT_TRUE(reply.status == 404 || reply.status == 400)
            << reply.status;  // lighttpd itself refuses %00
    }
    // Every installed gallery removed again, the aliases' links with them.
    for (const std::string& folder : GalleryFolders(m_site)) {
        if (folder != "GAL1") {
            EXPECT_EQ(Remove(folder, cookies).status, 302);
        }
    }
    EXPECT_EQ(outside(), before);
    EXPECT_FALSE(fs::exists("/tmp/albavista-evil"));
    EXPECT_TRUE(fs::is_directory(m_site.Photos() + "/GAL1"));
    EXPECT_TRUE(fs::exists(m_site.Photos() + "/templates/index.html"));
    EXPECT_TRUE(fs::exists(m_site.Photos() + "/index.html"));
}

TEST_F(UploadServerTest, BrowserOperations) {
    const HttpReply index = Get(m_server.CgiUrl() + "?op=index");
    EXPECT_EQ(index.status, 200);
    EXPECT_EQ(index.Header("Content-type"), "text/plain");
    EXPECT_EQ(index.body, "INDEX");
    EXPECT_TRUE(fs::exists(m_site.Photos() + "/index.html"));
    EXPECT_EQ(Get(m_server.CgiUrl() + "?op=other").status, 400);
    EXPECT_EQ(Get(m_server.CgiUrl()).status, 400);
}

TEST_F(UploadServerTest, ConfigurationErrorsComeFirst) {
    fs::rename(m_site.Path("conf/passwd"), m_site.Path("conf/passwd.off"));
    EXPECT_EQ(CUploader(m_server, "x", "y").Init(), "ERR06");
    EXPECT_EQ(Get(m_server.CgiUrl() + "?op=index").body, "ERR06");
    fs::rename(m_site.Path("conf/u.cfg"), m_site.Path("conf/u.cfg.off"));
    EXPECT_EQ(CUploader(m_server, "x", "y").Init(), "ERR05");
    const HttpReply browser = Get(m_server.CgiUrl() + "?op=index");
    EXPECT_EQ(browser.body, "ERR05");
    EXPECT_EQ(browser.Header("Content-Type"), "text/plain");
}

}  // namespace
