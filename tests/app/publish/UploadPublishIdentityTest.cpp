// One gallery per publish: the client's publish id and package digest, against the real u.cgi
// behind lighttpd (killed at random, replies lost, two clients of one album at once) and against
// a server written from the upload protocol alone.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "FileUtils.h"
#include "InstalledGallery.h"
#include "LighttpdSite.h"
#include "ProcessRun.h"
#include "RecordingHttpServer.h"
#include "UploadFixture.h"
#include "UploadKillLoop.h"
#include "UploadProtocol.h"

namespace {

namespace fs = std::filesystem;

/// The gallery folders of the site (links left out).
std::vector<std::string> GalleryFolders(const LighttpdSite& site) {
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(site.Photos())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("GAL", 0) == 0 && !entry.is_symlink()) folders.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

/// How many galleries of the site hold `source` byte for byte.
int CopiesOf(const LighttpdSite& site, const UploadFixture& source) {
    int copies = 0;
    for (const std::string& folder : GalleryFolders(site))
        copies += InstalledDifferences(site.Photos() + folder, source.GalleryDir()).empty();
    return copies;
}

/// A gallery folder of the same size as every other made with another `marker` of equal length.
void MarkGallery(UploadFixture& fixture, const std::string& marker) {
    WriteWholeFile(fixture.GalleryDir() + "galdata.js", "var gallery = {n: \"" + marker + "\"};");
}

/// Puts a wrapper in front of the site's u.cgi that lets u.cgi handle every request but throws
/// the reply to END away while the file SITE/lose-end exists; the file is made here, and the
/// test removes it to let END replies through again.
void LoseEndReplies(const LighttpdSite& site) {
    site.WrapUploadProgram(
        "#!/bin/sh\n"
        "if [ \"$HTTP_X_COMMAND\" = END ] && [ -e ../lose-end ]; then\n"
        "  ./u.cgi.real > /dev/null\n"
        "  printf 'Content-Type: text/plain\\n\\n'\n"
        "  exit 0\n"
        "fi\n"
        "exec ./u.cgi.real\n");
    WriteWholeFile(site.Site() + "/lose-end", "");
}

/// A server written from the upload protocol alone: one store of a name token and the bytes so
/// far, kept when an INIT of the same token declares another size, and installed when an INIT or
/// END declares the size stored.
class CProtocolOnlyServer {
public:
    CProtocolOnlyServer()
        : m_server([this](const RecordedRequest& request) { return Handle(request); }) {}
    std::string Url() const { return m_server.Url(); }
    std::vector<std::string> Installed() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_installed;
    }
    const RecordingHttpServer& Server() const { return m_server; }

private:
    CannedReply Handle(const RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string command = request.Header("X-Command");
        const std::string token = request.Header("X-GalleryName").substr(1);
        const std::string size = request.Header("X-FileSize");
        // The recording server hands a request over before its body arrives: the bodies of the
        // PUTs before this request are stored now.
        const std::vector<RecordedRequest> before = m_server.Requests();
        for (size_t i = m_handled; i < before.size(); ++i) {
            if (before[i].method == "PUT") m_data += before[i].body;
        }
        m_handled = before.size();
        if (command == "PUT") return CannedReply::Ok("OK");
        if (command == "INIT") {
            if (token != m_token) {
                m_token = token;
                m_data.clear();
                return CannedReply::Ok("OK0");
            }
            if (size != std::to_string(m_data.size()))
                return CannedReply::Ok("OK" + std::to_string(m_data.size()));
            Install();
            return CannedReply::Ok("DONE");
        }
        if (command == "END" && size == std::to_string(m_data.size())) {
            Install();
            return CannedReply::Ok("OK");
        }
        return CannedReply::Ok(command == "END" ? "ERR03" : "ERR04");
    }
    void Install() {
        m_installed.push_back(m_data);
        m_token.clear();
        m_data.clear();
    }

    mutable std::mutex m_mutex;
    size_t m_handled = 0;
    std::string m_token;
    std::string m_data;
    std::vector<std::string> m_installed;
    RecordingHttpServer m_server;
};

}  // namespace

TEST(UploadPublishIdentityTest, UploadsSurviveRandomKillsOfTheServerProgram) {
    KillLoopSettings settings;
    settings.uploads = 50;
    const KillLoopFigures figures = RunUploadKillLoop(settings);
    std::printf("kill loop: %s\n", figures.Summary().c_str());
    EXPECT_EQ(figures.uploads, settings.uploads) << figures.Summary();
    EXPECT_GE(figures.kills, settings.uploads / 4)
        << "the loop must really kill: " << figures.Summary();
    EXPECT_EQ(figures.duplicates, 0) << figures.problems;
    EXPECT_EQ(figures.partial, 0) << figures.problems;
    EXPECT_EQ(figures.unlinked, 0) << figures.problems;
    EXPECT_EQ(figures.missing, 0) << figures.problems;
    EXPECT_EQ(figures.failedUploads, 0) << figures.problems;
}

TEST(UploadPublishIdentityTest, EveryLostEndReplyOfARunIsAnsweredByTheNextRunWithoutASecondCopy) {
    LighttpdSite site;
    LoseEndReplies(site);
    UploadFixture fixture;
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);

    RecordingObserver lost;
    const UploadResult first = fixture.Run(lost);
    EXPECT_FALSE(first.done);
    EXPECT_EQ(first.failureCode, 0) << first.message;
    ASSERT_EQ(GalleryFolders(site), std::vector<std::string>{"GAL1"}) << "END did install";
    EXPECT_GT(GetFileSize64(fixture.SentRecord()), 0) << "the record stays for the next run";

    // The next run is the same publish: answered from the gallery that END installed.
    fs::remove(site.Site() + "/lose-end");
    RecordingObserver again;
    const UploadResult second = fixture.Run(again);
    ASSERT_TRUE(second.done) << second.failureCode << ": " << second.message;
    EXPECT_FALSE(second.startedAfresh);
    EXPECT_EQ(second.resumeOffset, -1) << "INIT answered DONE";
    EXPECT_EQ(GalleryFolders(site), std::vector<std::string>{"GAL1"});
    EXPECT_EQ(CopiesOf(site, fixture), 1);

    // Publishing the same folder once more is a new publish: a new gallery.
    RecordingObserver anew;
    const UploadResult third = fixture.Run(anew);
    ASSERT_TRUE(third.done) << third.failureCode << ": " << third.message;
    EXPECT_TRUE(third.startedAfresh);
    EXPECT_EQ(CopiesOf(site, fixture), 2);
}

TEST(UploadPublishIdentityTest, AGalleryThatTheNextRunsInitInstallsGetsTheAlias) {
    LighttpdSite site;
    // END is refused before it reaches u.cgi while the file SITE/refuse-end exists.
    site.WrapUploadProgram(
        "#!/bin/sh\n"
        "if [ \"$HTTP_X_COMMAND\" = END ] && [ -e ../refuse-end ]; then\n"
        "  printf 'Status: 503 Service Unavailable\\nContent-Type: text/plain\\n\\n'\n"
        "  exit 0\n"
        "fi\n"
        "exec ./u.cgi.real\n");
    WriteWholeFile(site.Site() + "/refuse-end", "");
    UploadFixture fixture;
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);
    RecordingObserver refused;
    refused.alias = "trip";
    EXPECT_FALSE(fixture.Run(refused).done);
    EXPECT_TRUE(GalleryFolders(site).empty());

    // Publish again: the whole package is on the server, and INIT installs it.
    fs::remove(site.Site() + "/refuse-end");
    // The user changed the alias before publishing again: the INIT links the alias as it is now.
    RecordingObserver again;
    again.alias = "later";
    const UploadResult second = fixture.Run(again);
    ASSERT_TRUE(second.done) << second.failureCode << ": " << second.message;
    EXPECT_EQ(second.resumeOffset, -1) << "INIT answered DONE";
    EXPECT_EQ(GalleryFolders(site), std::vector<std::string>{"GAL1"});
    EXPECT_EQ(fs::read_symlink(site.Photos() + "later"), "GAL1");
    EXPECT_FALSE(fs::exists(fs::symlink_status(site.Photos() + "trip")));
}

TEST(UploadPublishIdentityTest, AClientKilledAsItDropsItsRecordNeverInstallsASecondCopyUntold) {
    for (const std::string moment : {"before", "after"}) {
        SCOPED_TRACE("killed " + moment + " the record is deleted");
        LighttpdSite site;
        UploadFixture fixture;
        fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);
        const std::vector<std::string> command = {GALLERY_UPLOAD, fixture.ProgramFolder(),
                                                  fixture.GalleryDir(), "Trip"};
        const ProcessOutcome killed = RunProcess(command, true,
                                                 {"LD_PRELOAD=" ALBAVISTA_KILL_AT_RECORD_DELETE,
                                                  "ALBAVISTA_KILL_AT_RECORD_DELETE=" + moment});
        EXPECT_EQ(killed.exitCode, 128 + SIGKILL);
        ASSERT_EQ(CopiesOf(site, fixture), 1);
        // The user hears of the upload before its record goes.
        EXPECT_EQ(killed.output, "done\n");

        // Publishing the same package again installs nothing new unless the user was told.
        const ProcessOutcome again = RunProcess(command);
        EXPECT_EQ(again.output, "done\n");
        EXPECT_EQ(CopiesOf(site, fixture), killed.output == "done\n" && moment == "after" ? 2 : 1);
    }
}

TEST(UploadPublishIdentityTest, ARecordThatCannotBeWrittenStopsTheRunBeforeThePackageGoesOut) {
    LighttpdSite site;
    LoseEndReplies(site);
    UploadFixture fixture;
    fixture.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);
    const std::vector<std::string> command = {GALLERY_UPLOAD, fixture.ProgramFolder(),
                                              fixture.GalleryDir(), "Trip", "trip"};
    // A folder of the record's name, and the temporary record file of a run killed as it wrote.
    fs::create_directory(fixture.SentRecord());
    const std::string leftover = fixture.Folder() / "pictures/.ToWeb.pkg.sent.Ab12Cd";
    WriteWholeFile(leftover, "sha256 ");
    const auto storedBytes = [&] {
        int64_t stored = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(site.Photos())) {
            if (entry.path().extension() == ".dat") stored += GetFileSize64(entry.path());
        }
        return stored;
    };

    const ProcessOutcome refused = RunProcess(command);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, "failed 0: the record of the package cannot be written, so nothing "
                              "was sent: " + fixture.SentRecord() +
                                  ": cannot replace: Is a directory\n");
    EXPECT_TRUE(GalleryFolders(site).empty());
    EXPECT_EQ(storedBytes(), 0) << "no byte of the package went out";
    EXPECT_FALSE(fs::exists(leftover));
    for (const fs::directory_entry& entry : fs::directory_iterator(fixture.Folder() / "pictures"))
        EXPECT_NE(entry.path().filename().string().rfind(".ToWeb", 0), 0u) << entry.path();

    // With the record written, a lost END reply is answered by the next run from its gallery.
    fs::remove(fixture.SentRecord());
    EXPECT_EQ(RunProcess(command).exitCode, 1);
    ASSERT_EQ(GalleryFolders(site), std::vector<std::string>{"GAL1"});
    fs::remove(site.Site() + "/lose-end");
    EXPECT_EQ(RunProcess(command).output, "done\n");
    EXPECT_EQ(GalleryFolders(site), std::vector<std::string>{"GAL1"});
    EXPECT_EQ(fs::read_symlink(site.Photos() + "trip"), "GAL1");
}

TEST(UploadPublishIdentityTest, TwoClientsOfOneAlbumAndSizeEachGetTheirOwnPackageInstalled) {
    LighttpdSite site;
    UploadFixture first;
    UploadFixture second;
    MarkGallery(first, "first");
    MarkGallery(second, "other");
    first.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);
    second.WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL, ALBAVISTA_EXAMPLE_PASSWORD);

    // The second client uploads the whole of its package while the first waits between its PUT
    // and its END.
    UploadResult otherResult;
    RecordingObserver firstObserver;
    firstObserver.onHttpDone = [&] {
        RecordingObserver secondObserver;
        otherResult = second.Run(secondObserver);
    };
    const UploadResult firstResult = first.Run(firstObserver);
    ASSERT_TRUE(otherResult.done) << otherResult.failureCode << ": " << otherResult.message;
    ASSERT_TRUE(firstResult.done) << firstResult.failureCode << ": " << firstResult.message;
    EXPECT_EQ(firstResult.packageSize, otherResult.packageSize);
    EXPECT_EQ(CopiesOf(site, first), 1);
    EXPECT_EQ(CopiesOf(site, second), 1);

    // Six clients of one album and size at the same moment: each one's done is its own gallery.
    constexpr int kClients = 6;
    std::vector<std::unique_ptr<UploadFixture>> fixtures;
    std::vector<UploadResult> results(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        fixtures.push_back(std::make_unique<UploadFixture>());
        MarkGallery(*fixtures.back(), "many" + std::to_string(i));
        fixtures.back()->WriteOptions(site.UploadUrl(), ALBAVISTA_EXAMPLE_EMAIL,
                                      ALBAVISTA_EXAMPLE_PASSWORD);
    }
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            RecordingObserver observer;
            results[static_cast<size_t>(i)] = fixtures[static_cast<size_t>(i)]->Run(observer);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        const UploadResult& result = results[static_cast<size_t>(i)];
        ASSERT_TRUE(result.done) << result.failureCode << ": " << result.message;
        EXPECT_EQ(CopiesOf(site, *fixtures[static_cast<size_t>(i)]), 1);
    }
    EXPECT_EQ(GalleryFolders(site).size(), 2u + kClients);
}

TEST(UploadPublishIdentityTest, AStartAfreshAnsweredWithStoredBytesStopsTheRun) {
    CProtocolOnlyServer server;
    UploadFixture fixture;
    MarkGallery(fixture, "older");
    fixture.WriteOptions(server.Url());

    // The whole of the older package reaches the server, whose END reply never comes.
    std::atomic<bool> stop{false};
    RecordingObserver cut;
    cut.onHttpDone = [&] { stop = true; };
    const UploadResult first = fixture.Run(cut, stop);
    EXPECT_EQ(first.failureCode, kUploadStopped);
    ASSERT_TRUE(server.Server().WaitForRequests(3)) << "INIT to start afresh, INIT and PUT";

    // The album is edited: a package of the same size. The server keeps what it holds when told
    // to start afresh, so the run stops there, before anything else goes out.
    MarkGallery(fixture, "newer");
    RecordingObserver edited;
    const size_t requestsBefore = server.Server().Requests().size();
    const UploadResult second = fixture.Run(edited);
    EXPECT_FALSE(second.done);
    EXPECT_EQ(second.failureCode, 0);
    EXPECT_TRUE(second.startedAfresh);
    EXPECT_NE(second.message.find("did not start afresh"), std::string::npos) << second.message;
    const std::vector<RecordedRequest> requests = server.Server().Requests();
    ASSERT_EQ(requests.size(), requestsBefore + 1);
    EXPECT_TRUE(IsStartAfresh(requests.back()));
    EXPECT_TRUE(server.Installed().empty()) << "no stale gallery was installed";
}

TEST(UploadPublishIdentityTest, ARetryKeepsThePublishIdAndAnOlderRecordStartsAfresh) {
    std::string endReply = "ERR03";
    RecordingHttpServer server([&](const RecordedRequest& request) {
        const std::string command = request.Header("X-Command");
        if (command == "INIT") return CannedReply::Ok("OK0");
        return CannedReply::Ok(command == "END" ? endReply : "OK");
    });
    UploadFixture fixture;
    fixture.WriteOptions(server.Url());
    // A record as an earlier version wrote it, of this very package: no publish id.
    fixture.RecordPackageAsBegun(server.Url());
    const std::string record = ReadWholeFile(fixture.SentRecord());
    WriteWholeFile(fixture.SentRecord(), record.substr(0, record.find("publish ")));

    RecordingObserver failed;
    const UploadResult first = fixture.Run(failed);
    EXPECT_EQ(first.failureCode, 3);
    EXPECT_TRUE(first.startedAfresh);
    const std::vector<RecordedRequest> firstRequests = server.Requests();
    const std::string publishId = firstRequests.at(0).Header("X-PublishId");
    ASSERT_EQ(publishId.size(), 32u);
    const std::string digest = Sha256OfFile(fixture.PackagePath()).value();
    for (const RecordedRequest& request : firstRequests) {
        EXPECT_EQ(request.Header("X-PublishId"), publishId) << request.head;
        EXPECT_EQ(request.Header("X-PackageSha256"), digest) << request.head;
    }

    endReply = "OK";
    RecordingObserver retried;
    const UploadResult second = fixture.Run(retried);
    ASSERT_TRUE(second.done) << second.message;
    EXPECT_FALSE(second.startedAfresh);
    const std::vector<RecordedRequest> all = server.Requests();
    for (size_t i = firstRequests.size(); i < all.size(); ++i)
        EXPECT_EQ(all[i].Header("X-PublishId"), publishId) << all[i].head;
    EXPECT_LT(GetFileSize64(fixture.SentRecord()), 0) << "done: the record is gone";
}

TEST(UploadPublishIdentityTest, TheRecordIsReadInTheFormsOfBothVersions) {
    const std::string head =
        "sha256 " + std::string(64, 'a') + "\nsize 47\nurl http://h/u\nname G\n";
    struct Case {
        const char* trace;
        std::string text;
        bool read;
        std::string publishId;
    };
    const Case cases[] = {
        {"an earlier version's, without a publish id", head, true, ""},
        {"with a publish id", head + "publish " + std::string(32, '0') + "\n", true,
         std::string(32, '0')},
        {"a publish id of 31 digits", head + "publish " + std::string(31, '0') + "\n", false, ""},
        {"a publish id in capitals", head + "publish " + std::string(32, 'A') + "\n", false, ""},
        {"another sixth line", head + "publish " + std::string(32, '0') + "\nmore\n", false, ""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        WriteWholeFile(folder / "ToWeb.pkg.sent", c.text);
        const std::optional<SentPackage> record = ReadSentRecord(folder / "ToWeb.pkg.sent");
        ASSERT_EQ(record.has_value(), c.read);
        if (!record) continue;
        EXPECT_EQ(record->publishId, c.publishId);
        EXPECT_EQ(record->size, 47);
        ASSERT_TRUE(WriteSentRecord(folder / "again.sent", *record).ok());
        EXPECT_EQ(ReadWholeFile(folder / "again.sent"), c.text) << "written back as it was read";
    }
    const Result<std::string> first = NewPublishId();
    const Result<std::string> second = NewPublishId();
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first.value().size(), 32u);
    EXPECT_EQ(first.value().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first.value(), second.value());
}

TEST(UploadPublishIdentityTest, ThePublishLinesFollowTheProtocolsOwnLines) {
    UploadIdentity identity{"a", "b", "T", std::string(64, 'd'), std::string(32, 'e')};
    const std::string digest = "X-PackageSha256: " + std::string(64, 'd') + "\r\n";
    const std::string publish = "X-PublishId: " + std::string(32, 'e') + "\r\n";
    const std::vector<std::vector<std::string>> requests = {InitHeaderLines(identity, 9),
                                                            PutHeaderLines(identity),
                                                            EndHeaderLines(identity, "al", 0, 9)};
    for (const std::vector<std::string>& lines : requests) {
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3].rfind("X-Command: ", 0), 0u);
        EXPECT_EQ(lines[lines.size() - 2], digest);
        EXPECT_EQ(lines.back(), publish);
    }
    identity.packageDigest.clear();
    identity.publishId.clear();
    EXPECT_EQ(PutHeaderLines(identity).back(), "X-Command: PUT\r\n") << "none while empty";
}
