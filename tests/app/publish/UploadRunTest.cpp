// Upload runs against a recording server: every INIT reply, what is sent next, and the result.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>

#include "FileUtils.h"
#include "ProductClient.h"
#include "RecordingHttpServer.h"
#include "UploadFixture.h"
#include "UploadProtocol.h"

namespace {

/// A server that answers INIT and END from the test, the INIT that starts afresh with "OK0"
/// and PUT with "OK".
struct UploadServer {
    // The handler captures `this` and reads init, end and afresh only when a request arrives. This
    // is why `server` may be built before those members, and why a test may change `afresh` after
    // construction. Because of this capture, an UploadServer must stay where it was made.
    explicit UploadServer(std::string initReply, std::string endReply = "OK")
        : server([this](const RecordedRequest& request) {
              const std::string command = request.Header("X-Command");
              // The start-afresh request also carries X-Command INIT, as
              // TheRequestsCarryTheHeaderLinesInOrder shows, so it must be recognised before the
              // INIT branch, or it would get the `init` reply.
              if (IsStartAfresh(request)) return CannedReply::Ok(afresh);
              if (command == "INIT") return CannedReply::Ok(init);
              if (command == "END") return CannedReply::Ok(end);
              return CannedReply::Ok("OK");
          }),
          init(std::move(initReply)),
          end(std::move(endReply)) {}

    /// The commands in the order received; the INIT that starts afresh shows as "AFRESH".
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const RecordedRequest& request : server.Requests())
            commands.push_back(IsStartAfresh(request) ? "AFRESH" : request.Header("X-Command"));
        return commands;
    }
    /// The PUT request; throws when there was none.
    RecordedRequest Put() const {
        // The first PUT received is returned, and a run sends at most one.
        for (const RecordedRequest& request : server.Requests())
            if (request.method == "PUT") return request;
        throw std::runtime_error("no PUT");
    }

    RecordingHttpServer server;
    std::string init;
    std::string end;
    // By default a server told to start afresh holds nothing, so the upload begins at offset 0.
    std::string afresh = "OK0";
};

/// An observer whose alias is `alias` until read number `fromRead`, then `laterAlias`.
RecordingObserver AliasChanging(const std::string& alias, const std::string& laterAlias,
                                int fromRead) {
    RecordingObserver observer;
    observer.alias = alias;
    observer.laterAlias = laterAlias;
    observer.laterAliasFromRead = fromRead;
    return observer;
}

using Commands = std::vector<std::string>;
// Stands in `results` for a run that ended done, distinct from the failure codes, which are 0 or
// above; `result.done` is checked against `result == kDone`.
constexpr int kDone = -1;

}  // namespace

TEST(UploadRunTest, EveryInitReplyLeadsToItsNextStepAndResult) {
    // The probe run has no server URL. It only builds the package so its size is known, and its
    // result is ignored.
    UploadFixture probe;
    RecordingObserver ignored;
    probe.WriteOptions("");
    (void)probe.Run(ignored);
    // The size bounds the resume offsets: "OK" plus the size resumes at the end with an empty PUT,
    // and one byte more is refused.
    const int64_t size = static_cast<int64_t>(probe.Package().size());
    ASSERT_GT(size, 0);

    struct Case {
        std::string init;
        std::string end;
        bool begun;  // the package was recorded as begun: the INIT reply counts as it stands
        Commands commands;
        int result;
        int64_t putFrom;  // -1: no PUT
    };
    // INIT accepts "OK", "OK0", "OKn" with n up to the package size (resume at n), "DONE" (finish
    // without PUT) and "ERRnn" (fail with nn). Anything else fails with 0, including lower case,
    // empty, negative, too large or a bare "ERR". END counts as done only on exactly "OK"; "OK\n"
    // fails with 0.
    const Case cases[] = {
        {"OK0", "OK", true, {"INIT", "PUT", "END"}, kDone, 0},
        {"OK", "OK", true, {"INIT", "PUT", "END"}, kDone, 0},
        {"OK1000", "OK", true, {"INIT", "PUT", "END"}, kDone, 1000},
        {"OK" + std::to_string(size), "OK", true, {"INIT", "PUT", "END"}, kDone, size},
        {"DONE", "OK", true, {"INIT"}, kDone, -1},
        {"ERR01", "OK", true, {"INIT"}, 1, -1},
        {"ERR05", "OK", true, {"INIT"}, 5, -1},
        {"ERR07", "OK", true, {"INIT"}, 7, -1},
        {"ERR", "OK", true, {"INIT"}, 0, -1},
        {"done", "OK", true, {"INIT"}, 0, -1},
        {"ok0", "OK", true, {"INIT"}, 0, -1},
        {"", "OK", true, {"INIT"}, 0, -1},
        {"OK-1", "OK", true, {"INIT"}, 0, -1},
        {"OK" + std::to_string(size + 1), "OK", true, {"INIT"}, 0, -1},
        {"OK0", "ERR03", true, {"INIT", "PUT", "END"}, 3, 0},
        {"OK0", "ERR01", true, {"INIT", "PUT", "END"}, 1, 0},
        {"OK0", "ERR", true, {"INIT", "PUT", "END"}, 0, 0},
        {"OK0", "OK\n", true, {"INIT", "PUT", "END"}, 0, 0},
        {"OK0", "ok", true, {"INIT", "PUT", "END"}, 0, 0},
        {"OK0", "", true, {"INIT", "PUT", "END"}, 0, 0},
        // Not begun: the server is told to start afresh first, and whatever it still claims to
        // hold afterwards is not resumed.
        {"OK0", "OK", false, {"AFRESH", "INIT", "PUT", "END"}, kDone, 0},
        {"OK1000", "OK", false, {"AFRESH", "INIT"}, 0, -1},
        {"DONE", "OK", false, {"AFRESH", "INIT"}, 0, -1},
        {"ERR01", "OK", false, {"AFRESH", "INIT"}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("INIT \"" + c.init + "\", END \"" + c.end + "\"" +
                     (c.begun ? "" : ", not begun"));
        UploadFixture fixture;
        UploadServer server(c.init, c.end);
        fixture.WriteOptions(server.server.Url());
        // The record ties the package to this URL, so the INIT reply may be used to resume;
        // without it the run first sends the start-afresh INIT.
        if (c.begun) fixture.RecordPackageAsBegun(server.server.Url());
        RecordingObserver observer;
        const UploadResult result = fixture.Run(observer);
        EXPECT_EQ(server.Commands(), c.commands);
        EXPECT_EQ(result.startedAfresh, !c.begun);
        ASSERT_EQ(observer.results.size(), 1u);
        EXPECT_EQ(observer.results[0], c.result);
        EXPECT_EQ(result.done, c.result == kDone);
        // Every failure must carry its code and a non-empty message.
        if (c.result != kDone) {
            EXPECT_EQ(result.failureCode, c.result);
            EXPECT_FALSE(result.message.empty());
        }
        EXPECT_EQ(result.resumeOffset, c.putFrom);
        // The PUT sends the package from the resume offset on. For example, "OK1000" gives a body
        // of package.substr(1000) and a Content-Length of size minus 1000, and bytesSent matches.
        if (c.putFrom >= 0) {
            const RecordedRequest put = server.Put();
            EXPECT_EQ(put.body, fixture.Package().substr(static_cast<size_t>(c.putFrom)));
            EXPECT_EQ(put.Header("Content-Length"), std::to_string(size - c.putFrom));
            EXPECT_EQ(result.bytesSent, size - c.putFrom);
        }
        // A record stays only while there is something to resume.
        EXPECT_EQ(GetFileSize64(fixture.SentRecord()) > 0,
                  !result.done && (c.begun || c.putFrom >= 0));
    }
}

// The start-afresh reply must be "OK" or "OK0". Any other reply ends the run after that one
// request, with its ERR code or with 0.
TEST(UploadRunTest, TheStartAfreshInitIsJudgedBeforeTheUploadGoesOn) {
    struct Case {
        std::string afresh;
        Commands commands;
        int result;
    };
    const Case cases[] = {
        {"OK0", {"AFRESH", "INIT", "PUT", "END"}, kDone},
        {"OK", {"AFRESH", "INIT", "PUT", "END"}, kDone},
        // A server that kept its store: nothing more goes out.
        {"OK4096", {"AFRESH"}, 0},
        {"OK1", {"AFRESH"}, 0},
        {"DONE", {"AFRESH"}, 0},
        {"ERR01", {"AFRESH"}, 1},
        {"ERR06", {"AFRESH"}, 6},
        {"", {"AFRESH"}, 0},
        {"nonsense", {"AFRESH"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.afresh + "\"");
        UploadFixture fixture;
        UploadServer server("OK0");
        // Set after construction; the handler reads it per request.
        server.afresh = c.afresh;
        fixture.WriteOptions(server.server.Url());
        RecordingObserver observer;
        (void)fixture.Run(observer);
        EXPECT_EQ(server.Commands(), c.commands);
        EXPECT_EQ(observer.results, std::vector<int>{c.result});
    }
}

// A resume needs the same package content, album name, URL and an intact record. The edits keep
// sizes equal, so a size check alone would miss them. The server answers "OK1000" until told to
// start afresh and "OK0" afterwards, so `resumeOffset` shows which path was taken.
TEST(UploadRunTest, OnlyTheVeryPackageBegunAtTheSamePlaceIsResumed) {
    struct Case {
        const char* trace;
        std::function<void(UploadFixture&, RecordingObserver&, std::string& url)> change;
        bool resumed;
    };
    const Case cases[] = {
        {"nothing changed", [](UploadFixture&, RecordingObserver&, std::string&) {}, true},
        {"a description of the same length",
         [](UploadFixture& fixture, RecordingObserver&, std::string&) {
             WriteWholeFile(fixture.GalleryDir() + "galdata.js", "var gallery = {x};");
         },
         false},
        {"a picture of the same size",
         [](UploadFixture& fixture, RecordingObserver&, std::string&) {
             WriteWholeFile(fixture.GalleryDir() + "w/00.jpg", std::string(20000, 'W'));
         },
         false},
        {"another album name",
         [](UploadFixture&, RecordingObserver& observer, std::string&) {
             observer.albumName = "Trap";
         },
         false},
        {"another URL",
         [](UploadFixture&, RecordingObserver&, std::string& url) { url += "?other"; }, false},
        {"a damaged record",
         [](UploadFixture& fixture, RecordingObserver&, std::string&) {
             WriteWholeFile(fixture.SentRecord(), "sha256 x\n");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // A server that holds 1000 bytes under the name until it is told to start afresh.
        bool startedAfresh = false;
        // `startedAfresh` lives in this loop iteration, so each case starts with a server that
        // still holds its 1000 bytes.
        RecordingHttpServer server([&](const RecordedRequest& request) {
            const std::string command = request.Header("X-Command");
            if (IsStartAfresh(request)) startedAfresh = true;
            if (command == "INIT") return CannedReply::Ok(startedAfresh ? "OK0" : "OK1000");
            return CannedReply::Ok("OK");
        });
        UploadFixture fixture;
        fixture.RecordPackageAsBegun(server.Url());
        RecordingObserver observer;
        std::string url = server.Url();
        // The change comes after the record is written and before the options are, so a changed
        // URL reaches the options but not the record.
        c.change(fixture, observer, url);
        fixture.WriteOptions(url);
        const UploadResult result = fixture.Run(observer);
        ASSERT_TRUE(result.done) << result.message;
        EXPECT_EQ(result.startedAfresh, !c.resumed);
        EXPECT_EQ(result.resumeOffset, c.resumed ? 1000 : 0);
        // A negative size means the record file is gone, which follows every finished run here.
        EXPECT_LT(GetFileSize64(fixture.SentRecord()), 0);
    }
}

TEST(UploadRunTest, ARunRecordsThePackageBeforeItsFirstByteGoesOut) {
    UploadFixture fixture;
    UploadServer server("OK0");
    fixture.WriteOptions(server.server.Url());
    std::atomic<bool> stop{false};
    RecordingObserver observer;
    std::string recordDuringPut;
    // Only the first progress report reads the record, which is before any later part of the PUT.
    // Setting `stop` then ends the run as stopped.
    observer.onProgress = [&](int) {
        if (recordDuringPut.empty()) recordDuringPut = ReadWholeFile(fixture.SentRecord());
        stop = true;
    };
    const UploadResult result = fixture.Run(observer, stop);
    EXPECT_EQ(result.failureCode, kUploadStopped);
    const Result<std::string> digest = Sha256OfFile(fixture.PackagePath());
    ASSERT_TRUE(digest.ok());
    // The publish id is made at random when the upload begins, and every request carries it.
    const std::string publishId = server.server.Requests().at(0).Header("X-PublishId");
    EXPECT_EQ(publishId.size(), 32u);
    EXPECT_EQ(publishId.find_first_not_of("0123456789abcdef"), std::string::npos) << publishId;
    // One "key value" line per field, in this order: digest, size, URL, name and publish id.
    const std::string record =
        "sha256 " + digest.value() + "\nsize " + std::to_string(fixture.Package().size()) +
        "\nurl " + server.server.Url() + "\nname G5400720069007000\npublish " + publishId + "\n";
    EXPECT_EQ(recordDuringPut, record);
    // The stop leaves the record unchanged, so the stopped upload can still be matched for
    // resuming.
    EXPECT_EQ(ReadWholeFile(fixture.SentRecord()), record);
    struct stat st {};
    ASSERT_EQ(::stat(fixture.SentRecord().c_str(), &st), 0);
    // Only the owner may read or write the record.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(UploadRunTest, TheRecordGoesOnlyAfterTheUserWasToldDone) {
    struct Case {
        const char* trace;
        std::string initReply;
        bool reachesUser;
    };
    const Case cases[] = {
        {"done by END, told", "OK0", true},
        {"done by INIT, told", "DONE", true},
        {"done by END, the window was gone", "OK0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        UploadFixture fixture;
        UploadServer server(c.initReply);
        fixture.WriteOptions(server.server.Url());
        // "DONE" finishes a run only for a begun package; a package that was not begun would fail
        // with 0 instead.
        if (c.initReply == "DONE") fixture.RecordPackageAsBegun(server.server.Url());
        RecordingObserver observer;
        observer.reachesUser = c.reachesUser;
        bool recordWhileTold = false;
        // Checked at the moment the user is told, which proves the record is still there if the
        // process ends before that.
        observer.onDone = [&] { recordWhileTold = GetFileSize64(fixture.SentRecord()) > 0; };
        ASSERT_TRUE(fixture.Run(observer).done);
        EXPECT_TRUE(recordWhileTold) << "a kill before the user knows leaves the record";
        // The record is removed only when the done message reached the user; with the window gone,
        // it stays.
        EXPECT_EQ(GetFileSize64(fixture.SentRecord()) > 0, !c.reachesUser);
    }
}

TEST(UploadRunTest, TheRequestsCarryTheHeaderLinesInOrder) {
    UploadFixture fixture;
    UploadServer server("OK0");
    // The identity lines checked below come from these options.
    fixture.WriteOptions(server.server.Url(), "abc", "pw", 1);
    RecordingObserver observer;
    observer.alias = "t";
    ASSERT_TRUE(fixture.Run(observer).done);
    const std::vector<RecordedRequest> requests = server.server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The values are compared byte for byte as the requests carry them.
    const std::string identity =
        "X-AuthEmail: 616263\r\nX-AuthPassword: P7077\r\nX-GalleryName: G5400720069007000\r\n";
    const std::string size = std::to_string(fixture.Package().size());
    EXPECT_EQ(requests[0].method, "GET");
    // The leading "\r\n" anchors the match at a line start, and the run of lines fixes their
    // order. The start-afresh INIT sends X-FileSize 1, the real INIT the package size, PUT no
    // size, and END adds the alias and X-Private before the size.
    EXPECT_NE(requests[0].head.find("\r\n" + identity + "X-FileSize: 1\r\nX-Command: INIT\r\n"),
              std::string::npos)
        << requests[0].head;
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_NE(requests[1].head.find("\r\n" + identity + "X-FileSize: " + size +
                                    "\r\nX-Command: INIT\r\n"),
              std::string::npos)
        << requests[1].head;
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_NE(requests[2].head.find("\r\n" + identity + "X-Command: PUT\r\n"), std::string::npos)
        << requests[2].head;
    EXPECT_EQ(requests[3].method, "GET");
    EXPECT_NE(requests[3].head.find("\r\n" + identity +
                                    "X-GalleryAlias: t\r\nX-Private: 1\r\nX-FileSize: " + size +
                                    "\r\nX-Command: END\r\n"),
              std::string::npos)
        << requests[3].head;
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(request.target, "/cgi-bin/u.cgi");
        EXPECT_EQ(request.Header("User-Agent"), "Tessaray Client");
    }
}

TEST(UploadRunTest, EmptyTextsStillSendTheirLines) {
    UploadFixture fixture;
    UploadServer server("OK0");
    fixture.WriteOptions(server.server.Url(), "", "");
    RecordingObserver observer;
    observer.albumName = "";
    ASSERT_TRUE(fixture.Run(observer).done);
    for (const RecordedRequest& request : server.server.Requests()) {
        // Empty texts still send their lines; the password and name keep only their one-letter
        // prefix.
        EXPECT_NE(
            request.head.find("\r\nX-AuthEmail: \r\nX-AuthPassword: P\r\nX-GalleryName: G\r\n"),
            std::string::npos)
            << request.head;
        // X-GalleryAlias is absent from every request here.
        EXPECT_FALSE(request.HasHeader("X-GalleryAlias"));
    }
}

TEST(UploadRunTest, ABadAliasIsRefusedBeforeItIsSent) {
    struct Case {
        const char* trace;
        std::string alias;
        std::string laterAlias;
        int laterFromRead;
        Commands commands;
    };
    // The alias is checked each time it is read, so a change between requests is also refused.
    // From the start, no request goes out. From read 2, only the start-afresh INIT is sent. From
    // read 3, END is withheld after the PUT. A value holding CR LF and a header line must never
    // reach a request.
    const Case cases[] = {
        {"from the start", "a\nb", "", 2, {}},
        {"changed before INIT", "good", "a\r\nX-Command: PUT", 2, {"AFRESH"}},
        {"changed before END", "good", "a\r\nX-Command: PUT", 3, {"AFRESH", "INIT", "PUT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        UploadFixture fixture;
        UploadServer server("OK0");
        fixture.WriteOptions(server.server.Url());
        RecordingObserver observer = AliasChanging(c.alias, c.laterAlias, c.laterFromRead);
        const UploadResult result = fixture.Run(observer);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(observer.results, std::vector<int>{0});
        EXPECT_NE(result.message.find("alias"), std::string::npos) << result.message;
        EXPECT_EQ(server.Commands(), c.commands);
    }
}

TEST(UploadRunTest, AnEmptyOrUnpackableGalleryFailsBeforeAnyRequest) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty folder" : "unpackable name");
        UploadFixture fixture;
        UploadServer server("OK0");
        fixture.WriteOptions(server.server.Url());
        DeleteFolderTree(fixture.GalleryDir());
        ::mkdir(fixture.GalleryDir().c_str(), 0755);
        // A backslash in a file name makes the gallery unpackable.
        if (!empty) WriteWholeFile(fixture.GalleryDir() + "p/a\\b.jpg", "x");
        RecordingObserver observer;
        const UploadResult result = fixture.Run(observer);
        EXPECT_EQ(observer.results, std::vector<int>{0});
        EXPECT_FALSE(result.message.empty());
        // Packing fails before any connection, so the server sees none at all.
        EXPECT_EQ(server.server.Connections(), 0);
    }
}

TEST(UploadRunTest, AnOlderPackageIsReplaced) {
    UploadFixture fixture;
    UploadServer server("OK0");
    fixture.WriteOptions(server.server.Url());
    WriteWholeFile(fixture.PackagePath(), std::string(100000, 'o'));
    RecordingObserver observer;
    // The old package goes before the archiving starts.
    std::vector<int64_t> sizeAtStatus;
    observer.onStatusText = [&](const std::string&) {
        // At the first status text the old package must already be gone, so its size reads as -1.
        sizeAtStatus.push_back(GetFileSize64(fixture.PackagePath()));
    };
    ASSERT_TRUE(fixture.Run(observer).done);
    ASSERT_EQ(sizeAtStatus.size(), 2u);
    EXPECT_EQ(sizeAtStatus[0], -1);
    const std::string package = fixture.Package();
    // The new package is smaller than the 100000-byte old one and is what the PUT sends, so
    // nothing of the old file survives.
    EXPECT_LT(package.size(), 100000u);
    EXPECT_EQ(server.Put().body, package);
}

TEST(UploadRunTest, AnUnusableUrlOrServerFailsWithZero) {
    int closedPort;
    {
        // The server is destroyed at the end of this scope, so its port is closed when the run
        // tries it.
        RecordingHttpServer closed;
        closedPort = closed.Port();
    }
    for (const std::string& url : {std::string(""), std::string("no url"),
                                   "http://127.0.0.1:" + std::to_string(closedPort) + "/"}) {
        SCOPED_TRACE(url);
        UploadFixture fixture;
        fixture.WriteOptions(url);
        RecordingObserver observer;
        const UploadResult result = fixture.Run(observer);
        EXPECT_EQ(observer.results, std::vector<int>{0});
        // An empty URL, a malformed one and a refused connection all fail at the first request,
        // with 0 and a message starting "INIT: ".
        EXPECT_EQ(result.message.rfind("INIT: ", 0), 0u) << result.message;
    }
}

TEST(UploadRunTest, StopsAreReportedAsStops) {
    struct Case {
        const char* trace;
        std::string init;
        std::string end;
        bool begun;
        bool stopBeforeRun;
        int stopAtPercent;   // stop when the PUT reaches this, or 0
        bool stopDuringEnd;  // stop while END is being sent
        Commands commands;
        int result;
    };
    const Case cases[] = {
        {"stop during packing: nothing goes out",
         "OK0",
         "OK",
         false,
         true,
         0,
         false,
         {},
         kUploadStopped},
        {"stop during packing of a begun package: nothing goes out",
         "DONE",
         "OK",
         true,
         true,
         0,
         false,
         {},
         kUploadStopped},
        {"stop during the PUT: no END",
         "OK0",
         "OK",
         false,
         false,
         30,
         false,
         {"AFRESH", "INIT", "PUT"},
         kUploadStopped},
        {"stop during END answered OK: done wins",
         "OK0",
         "OK",
         false,
         false,
         0,
         true,
         {"AFRESH", "INIT", "PUT", "END"},
         kDone},
        {"stop during END answered ERR03",
         "OK0",
         "ERR03",
         false,
         false,
         0,
         true,
         {"AFRESH", "INIT", "PUT", "END"},
         kUploadStopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        UploadFixture fixture;
        UploadServer server(c.init, c.end);
        fixture.WriteOptions(server.server.Url());
        if (c.begun) fixture.RecordPackageAsBegun(server.server.Url());
        std::atomic<bool> stop{c.stopBeforeRun};
        RecordingObserver observer;
        int connecting = 0;
        // When not begun, the third "Connecting" report comes with END, as the expected commands
        // show. The value for a begun run is never used, because no begun case stops during END.
        const int endRequest = c.begun ? 2 : 3;
        // The stop is set as END starts, so END is still sent. If END answers "OK", done wins; any
        // other reply becomes a stop.
        observer.onHttpStatus = [&](const std::string& text) {
            if (text == "Connecting" && ++connecting == endRequest && c.stopDuringEnd) stop = true;
        };
        observer.onProgress = [&](int percent) {
            if (c.stopAtPercent > 0 && percent >= c.stopAtPercent) stop = true;
        };
        const UploadResult result = fixture.Run(observer, stop);
        // After a stop, Run may return before the server has recorded every request, so the test
        // waits for the expected count first.
        server.server.WaitForRequests(c.commands.size());
        EXPECT_EQ(server.Commands(), c.commands);
        EXPECT_EQ(observer.results, std::vector<int>{c.result});
        EXPECT_EQ(result.done, c.result == kDone);
        if (c.stopAtPercent > 0) {
            // A PUT stopped at 30 percent must have sent less than the whole package.
            EXPECT_LT(result.bytesSent, static_cast<int64_t>(fixture.Package().size()));
        }
    }
}

TEST(UploadRunTest, StatusLineAndHttpReports) {
    UploadFixture fixture;
    UploadServer server("OK0");
    fixture.WriteOptions(server.server.Url());
    CProductClient texts;
    texts.ParseTextTable(
        u"ArchivingImages=Archiving gallery...\r\nUploadingImages=Uploading gallary to "
        u"server...\r\n");
    // The run takes its status texts from this global table, which are reported exactly as written
    // there. The pointer is cleared after the run because `texts` is local to this test.
    g_pProductClient = &texts;
    RecordingObserver observer;
    const UploadResult result = fixture.Run(observer);
    g_pProductClient = nullptr;
    ASSERT_TRUE(result.done);
    EXPECT_EQ(observer.statusTexts,
              (std::vector<std::string>{"Archiving gallery...", "Uploading gallary to server..."}));
    // There are three Connecting, Receiving and Received rounds for the four requests of a run not
    // begun.
    EXPECT_EQ(
        observer.httpStatuses,
        (std::vector<std::string>{"Connecting", "Receiving", "Received", "Connecting", "Receiving",
                                  "Received", "Connecting", "Receiving", "Received"}));
    EXPECT_EQ(observer.progress.back(), 100);
    EXPECT_EQ(observer.httpDone, 1);
}

TEST(UploadRunTest, OnlyAReplyOfTheProtocolsStatusSpeaksForTheServer) {
    const std::string proxyRefusal = "ERR1 - request refused by proxy policy";
    const std::string quota = "ERR42: disk quota exceeded for this account";
    const CannedReply ok = CannedReply::Ok("OK");
    const CannedReply ok0 = CannedReply::Ok("OK0");
    struct Case {
        std::string name;
        CannedReply afresh;
        CannedReply init;
        CannedReply end;
        bool begun;
        std::string message;
    };
    // Any status but 200, including 201, fails with 0 and a message "<command> answered HTTP
    // status N: "<text>"", whatever the body says. A failing start-afresh INIT is named INIT too.
    // An ERR reply the application does not map to a code is quoted as it came.
    const Case cases[] = {
        // Whatever the body of another status says, the server never said it.
        {"INIT 403 with an ERR code", ok0, CannedReply::Status(403, proxyRefusal), ok, true,
         "INIT answered HTTP status 403: \"" + proxyRefusal + "\""},
        {"INIT 500 with a code the application knows", ok0, CannedReply::Status(500, "ERR03"), ok,
         true, "INIT answered HTTP status 500: \"ERR03\""},
        {"INIT 404 with DONE", ok0, CannedReply::Status(404, "DONE"), ok, true,
         "INIT answered HTTP status 404: \"DONE\""},
        {"INIT 502 with OK0", ok0, CannedReply::Status(502, "OK0"), ok, true,
         "INIT answered HTTP status 502: \"OK0\""},
        {"the INIT that starts afresh 403 with OK0", CannedReply::Status(403, "OK0"), ok0, ok,
         false, "INIT answered HTTP status 403: \"OK0\""},
        {"END 403 with OK", ok0, ok0, CannedReply::Status(403, "OK"), true,
         "END answered HTTP status 403: \"OK\""},
        {"END 500 with an ERR code", ok0, ok0, CannedReply::Status(500, "ERR03"), true,
         "END answered HTTP status 500: \"ERR03\""},
        {"END 201 with OK", ok0, ok0, CannedReply::Status(201, "OK"), true,
         "END answered HTTP status 201: \"OK\""},
        // A code of no meaning to the application: the user reads the server's own words.
        {"INIT with an unknown code", ok0, CannedReply::Ok(quota), ok, true,
         "INIT answered \"" + quota + "\""},
        {"END with an unknown code", ok0, ok0, CannedReply::Ok(quota), true,
         "END answered \"" + quota + "\""},
        // The reply is read in the charset it names.
        {"INIT 403 in windows-1252", ok0,
         CannedReply::Status(403, "<title>Quota \x80 5</title>", "",
                             "text/html; charset=windows-1252"),
         ok, true, "INIT answered HTTP status 403: \"Quota \xE2\x82\xAC 5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler captures `c` by reference, so each case's replies are served.
        RecordingHttpServer server([&](const RecordedRequest& request) {
            const std::string command = request.Header("X-Command");
            if (IsStartAfresh(request)) return c.afresh;
            if (command == "INIT") return c.init;
            if (command == "END") return c.end;
            return CannedReply::Ok("OK");
        });
        UploadFixture fixture;
        fixture.WriteOptions(server.Url());
        if (c.begun) fixture.RecordPackageAsBegun(server.Url());
        RecordingObserver observer;
        const UploadResult result = fixture.Run(observer);
        EXPECT_EQ(observer.results, std::vector<int>{0});
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.failureCode, 0);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(UploadRunTest, AHugeFailurePageEndsTheRunAtOnceAndAStopWhileItIsReadToo) {
    // A page of two megabytes of '&' took 21 seconds to describe; a bound far from that.
    constexpr auto kBound = std::chrono::seconds(5);
    // No title and no references: the text is a run of bare "&", which must stay as it is and be
    // cut short.
    const std::string page = "<html><body><p>" + std::string(2 * 1024 * 1024, '&');
    struct Case {
        std::string name;
        bool stopWhenReceived;
        int code;
    };
    const Case cases[] = {
        {"no stop", false, 0},
        {"a stop once the reply is in", true, kUploadStopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHttpServer server([&](const RecordedRequest&) {
            // Every request gets status 500, so the first INIT already ends the run.
            return CannedReply::Status(500, page, "", "text/html");
        });
        UploadFixture fixture;
        fixture.WriteOptions(server.Url());
        std::atomic<bool> stop{false};
        RecordingObserver observer;
        observer.onHttpStatus = [&](const std::string& text) {
            // The stop lands after the reply is in and while it is being read. The run must still
            // end within the bound and report the stop rather than the 500.
            if (text == "Received" && c.stopWhenReceived) stop = true;
        };
        const auto start = std::chrono::steady_clock::now();
        const UploadResult result = fixture.Run(observer, stop);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
        EXPECT_EQ(observer.results, std::vector<int>{c.code});
        EXPECT_EQ(result.failureCode, c.code);
        if (c.code == 0) {
            EXPECT_EQ(result.message.rfind("INIT answered HTTP status 500: \"&&&", 0), 0u)
                << result.message.substr(0, 80);
        }
    }
}
