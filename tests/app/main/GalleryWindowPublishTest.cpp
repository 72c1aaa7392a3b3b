// The main window's publish run as a user meets it, by real clicks and keys under Xvfb: a failing
// autosave is told, a stopped build is never offered for upload, failed items are named, a late
// Stop ends the run, the folder chooser's first folder, and the reason of a failed upload.
#include <sys/stat.h>

#include <wx/app.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "FileUtils.h"
#include "GalleryWindowFixture.h"
#include "HoldingPoster.h"
#include "ImageButton.h"
#include "LighttpdSite.h"
#include "RealInput.h"
#include "UnfinishedGallery.h"
#include "Utf16.h"

namespace fs = std::filesystem;

namespace {

std::string TestClip(const std::string& name) {
    return std::string(ALBAVISTA_TEST_CLIPS) + "/" + name;
}

/// An upload URL of usable length whose server refuses at once.
std::string RefusingUrl() {
    return "http://" + ClosedLoopbackHost() + "/cgi-bin/u.cgi";
}

size_t CountShown(const std::vector<std::string>& shown, const std::string& text) {
    return static_cast<size_t>(std::count(shown.begin(), shown.end(), text));
}

size_t CountContaining(const std::vector<std::string>& shown, const std::string& part) {
    return static_cast<size_t>(std::count_if(shown.begin(), shown.end(), [&](const std::string& t) {
        return t.find(part) != std::string::npos;
    }));
}

class GalleryWindowPublishTest : public GalleryWindowTest {
protected:
    bool Idle() const { return m_dialog && m_dialog->Run().Phase() == RunPhase::kIdle; }

    /// Publish by a click, then waits until the run that the chosen folder started has ended.
    void PublishAndWait() {
        const size_t asked = m_pickers.startFolders.size();
        ClickPublish();
        ASSERT_TRUE(real_input::RunUntil([&] { return m_pickers.startFolders.size() > asked; }));
        ASSERT_TRUE(real_input::RunUntil([&] { return Idle(); }, 120000));
    }

    /// Closes the window as the user would and waits until its workers have ended.
    void CloseWindow() {
        m_dialog->Close();
        ASSERT_TRUE(PumpUntil([this] { return !m_dialog; }, std::chrono::seconds(10)));
        EXPECT_TRUE(m_workers->WaitUntilNoneRuns(std::chrono::seconds(10)));
    }

    std::string Out() { return m_folder / "out"; }
};

}  // namespace

TEST_F(GalleryWindowPublishTest, AnAutosaveThatFailsIsToldOnceUntilASaveSucceedsAgain) {
    const std::string autosave = m_program + "albavis.gal";
    WriteWholeFile(autosave, ReadWholeFile(ALBAVISTA_SOURCE_DIR "/tests/data/album-empty.gal"));
    ASSERT_EQ(chmod(autosave.c_str(), 0444), 0);
    const std::string before = ReadWholeFile(autosave);
    const std::string told = "The album cannot be saved: " + autosave + ": the file is read-only.";
    auto toldCount = [&] { return CountContaining(m_prompt.shown, told); };

    // The start's save fails already: told once, when the window is up.
    CGalleryDlg* dialog = Open();
    ASSERT_TRUE(real_input::RunUntil([&] { return toldCount() == 1; }));
    ASSERT_EQ(m_prompt.shown.size(), 1u);
    EXPECT_NE(m_prompt.shown[0].find("File Save..."), std::string::npos) << m_prompt.shown[0];

    // Typing saves at every key; none of those failures is told again, and the edits stay.
    real_input::ClickCentre(dialog->m_editAlbumName);
    real_input::Type("Trip");
    ASSERT_TRUE(real_input::RunUntil([&] { return dialog->Album().m_strAlbumName == "Trip"; }));
    real_input::Settle();
    EXPECT_EQ(toldCount(), 1u);
    EXPECT_EQ(ReadWholeFile(autosave), before);

    // Once a save succeeds, the next failure is told again.
    ASSERT_EQ(chmod(autosave.c_str(), 0644), 0);
    real_input::Type("s");
    ASSERT_TRUE(real_input::RunUntil([&] { return ReadWholeFile(autosave) != before; }));
    ASSERT_EQ(chmod(autosave.c_str(), 0444), 0);
    real_input::Type("x");
    ASSERT_TRUE(real_input::RunUntil([&] { return toldCount() == 2; }));
    EXPECT_EQ(dialog->Album().m_strAlbumName, "Tripsx");
    EXPECT_EQ(m_prompt.shown.size(), 2u);

    // File Save... is the way out; a file it cannot write is told too, with its reason.
    auto saveAs = [&](const std::string& path) {
        m_pickers.albumPath = path;
        const size_t shown = m_prompt.shown.size();
        real_input::PressKey(WXK_F10);
        real_input::PressKey(WXK_DOWN);
        real_input::PressKey(WXK_RETURN);
        return real_input::RunUntil(
            [&] { return fs::exists(path) || m_prompt.shown.size() > shown; });
    };
    const std::string nowhere = m_folder / "gone/album.gal";
    ASSERT_TRUE(saveAs(nowhere));
    ASSERT_EQ(m_prompt.shown.size(), 3u);
    EXPECT_EQ(m_prompt.shown[2].rfind("The album cannot be saved: " + nowhere + ": ", 0), 0u)
        << m_prompt.shown[2];
    const std::string kept = m_folder / "kept.gal";
    ASSERT_TRUE(saveAs(kept));
    CAlbum saved;
    ASSERT_TRUE(saved.LoadAlbum(kept).ok());
    EXPECT_EQ(saved.m_strAlbumName, "Tripsx");
    EXPECT_EQ(m_prompt.shown.size(), 3u);
}

TEST_F(GalleryWindowPublishTest, AStoppedBuildIsBuiltAnewAfterARestartNeverOfferedForUpload) {
    WriteOptions(RefusingUrl());
    fs::create_directory(Out());
    m_pickers.folder = Out();
    // The builder's first report is held back until Stop has been clicked.
    bool hold = false;
    CHoldingPoster poster([&] { return hold; });
    OpenWith(poster.MakeBridge());
    AddByClick({Photo("a.jpg", 64, 48), TestClip("clip320.avi")});

    hold = true;
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return poster.HeldCount() > 0; }));
    ClickPublish();
    EXPECT_EQ(m_dialog->Run().Phase(), RunPhase::kStopping);
    poster.Release();
    ASSERT_TRUE(real_input::RunUntil([&] { return Idle(); }, 60000));
    EXPECT_TRUE(m_opener->urls.empty());
    EXPECT_FALSE(fs::exists(Out() + "/ToWeb/galdata.js"));
    EXPECT_TRUE(IsGalleryUnfinished(Out() + "/ToWeb/"));

    // The mark outlives the program.
    CloseWindow();
    Open();
    m_prompt.answers = {false};
    PublishAndWait();
    EXPECT_EQ(CountShown(m_prompt.shown, Text("ExistsWantUpload")), 0u);
    // The half-built folder is moved aside as usual and a new gallery is built.
    EXPECT_TRUE(fs::is_directory(Out() + "/ToWeb1/w"));
    EXPECT_TRUE(fs::exists(Out() + "/ToWeb/galdata.js"));
    EXPECT_TRUE(fs::exists(Out() + "/ToWeb/w/01.flv"));
    EXPECT_FALSE(IsGalleryUnfinished(Out() + "/ToWeb/"));
    EXPECT_EQ(m_prompt.shown, std::vector<std::string>{Text("WantUpload")});

    // A whole gallery is offered as it is (No moves it aside and builds anew).
    m_prompt.shown.clear();
    m_prompt.answers = {false, false};
    PublishAndWait();
    EXPECT_EQ(m_prompt.shown,
              (std::vector<std::string>{Text("ExistsWantUpload"), Text("WantUpload")}));
    EXPECT_TRUE(fs::exists(Out() + "/ToWeb11/galdata.js"));
}

TEST_F(GalleryWindowPublishTest, ItemsThatCouldNotBeMadeAreNamedAfterTheBuild) {
    const std::string good = Photo("good.jpg", 64, 48);
    const std::string whole = ReadWholeFile(good);
    const std::string truncated = m_folder / "truncated.jpg";
    WriteWholeFile(truncated, whole.substr(0, whole.size() / 2));
    const std::string empty = m_folder / "empty.jpg";
    WriteWholeFile(empty, "");
    const std::string text = m_folder / "notes.jpg";
    WriteWholeFile(text, "These are notes, not a picture.\n");
    const std::vector<std::string> broken = {truncated, empty, text};

    // With an upload URL the names come after the upload question; without one, in a message.
    for (const bool withUrl : {true, false}) {
        SCOPED_TRACE(withUrl ? "upload question" : "message");
        WriteOptions(withUrl ? RefusingUrl() : "");
        const std::string out = m_folder / (withUrl ? "out1" : "out2");
        fs::create_directory(out);
        m_pickers.folder = out;
        m_prompt.shown.clear();
        Open();
        if (m_dialog->Album().m_items.empty()) AddByClick({good, truncated, empty, text});
        PublishAndWait();
        ASSERT_EQ(m_prompt.shown.size(), 1u);
        const std::string& shown = m_prompt.shown[0];
        const std::string head = withUrl ? Text("WantUpload") + "\n\n" : "";
        EXPECT_EQ(shown.rfind(head + "These 3 items could not be made:\n", 0), 0u) << shown;
        for (const std::string& path : broken) {
            EXPECT_NE(shown.find("\n" + path + ": JPEG header: "), std::string::npos)
                << path << "\n"
                << shown;
        }
        EXPECT_NE(shown.find(empty + ": JPEG header: the file is empty"), std::string::npos);
        EXPECT_EQ(shown.find(good), std::string::npos) << shown;
        EXPECT_TRUE(fs::exists(out + "/ToWeb/w/00.jpg"));
        CloseWindow();
    }
}

TEST_F(GalleryWindowPublishTest, AStopAfterTheLastItemEndsTheRunWithoutAnUpload) {
    WriteOptions(RefusingUrl());
    fs::create_directory(Out());
    m_pickers.folder = Out();
    // The builder's report of the whole gallery is held back: it has looked at Stop for the last
    // time when it writes index.html, and the click comes before the window hears of the end.
    const std::string index = Out() + "/ToWeb/index.html";
    CHoldingPoster poster([&] { return fs::exists(index); });
    OpenWith(poster.MakeBridge());
    AddByClick({Photo("a.jpg", 64, 48)});
    m_prompt.answers = {true};  // Yes, should an upload be offered

    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return poster.HeldCount() > 0; }, 60000));
    ClickPublish();
    EXPECT_EQ(m_dialog->Run().Phase(), RunPhase::kStopping);
    poster.Release();
    ASSERT_TRUE(real_input::RunUntil([&] { return Idle(); }, 60000));
    EXPECT_TRUE(m_prompt.shown.empty());
    EXPECT_TRUE(m_opener->urls.empty());
    EXPECT_FALSE(fs::exists(Out() + "/ToWeb.pkg"));
    EXPECT_TRUE(m_dialog->m_btnPublish->IsEnabled());
    EXPECT_TRUE(m_dialog->m_btnAdd->IsEnabled());
}

TEST_F(GalleryWindowPublishTest, TheFolderChooserOpensOnTheFolderLastPublishedToElseHome) {
    Open();
    AddByClick({Photo("a.jpg", 64, 48)});
    ClickPublish();  // cancelled in the chooser
    ASSERT_TRUE(real_input::RunUntil([&] { return m_pickers.startFolders.size() == 1; }));
    EXPECT_EQ(m_pickers.startFolders[0], wxGetHomeDir().utf8_string());

    fs::create_directory(Out());
    m_pickers.folder = Out();
    PublishAndWait();
    m_pickers.folder.reset();
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return m_pickers.startFolders.size() == 3; }));
    EXPECT_EQ(m_pickers.startFolders[2], Out());
}

TEST_F(GalleryWindowPublishTest, TheRecordOfTheUploadIsKeptUntilTheWindowHasToldTheUser) {
    LighttpdSite site;
    WriteOptions(site.UploadUrl());
    fs::create_directory(Out());
    WriteWholeFile(Out() + "/ToWeb/index.html", "<html>whole</html>");
    m_pickers.folder = Out();
    Open();
    const std::string record = Out() + "/ToWeb.pkg.sent";
    bool recordWhileTold = false;
    m_prompt.onShow = [&](const std::string& text) {
        if (text == Text("GalleryUploaded")) recordWhileTold = GetFileSize64(record) > 0;
    };
    // Upload the gallery as it is: Yes; delete the package and the folder: No.
    m_prompt.answers = {true, false};
    PublishAndWait();
    ASSERT_EQ(CountShown(m_prompt.shown, Text("GalleryUploaded")), 1u);
    // Killed before the user knows, the program would leave the record, and publishing the
    // same package again would install nothing new.
    EXPECT_TRUE(recordWhileTold);
    EXPECT_TRUE(real_input::RunUntil([&] { return !fs::exists(record); }))
        << "the record goes once the user knows";
    EXPECT_TRUE(fs::is_directory(site.Photos() + "GAL1"));
}

TEST_F(GalleryWindowPublishTest, AnUploadStoppedByAnotherPackageOnTheServerShowsWhy) {
    LighttpdSite site;
    // A server program written from the protocol alone keeps the 5 bytes it holds of another
    // package of this album, whatever size an INIT declares.
    const std::string program = site.Site() + "/cgi-bin/held.cgi";
    WriteWholeFile(program,
                   "#!/bin/sh\n"
                   "printf 'Content-Type: text/plain\\n\\n'\n"
                   "case \"$HTTP_X_COMMAND\" in\n"
                   "  INIT) printf 'OK5' ;;\n"
                   "  PUT) cat >/dev/null; printf 'OK' ;;\n"
                   "  *) printf 'ERR03' ;;\n"
                   "esac\n");
    fs::permissions(program, fs::perms::owner_all);
    std::string url = site.UploadUrl();
    url.replace(url.rfind("u.cgi"), 5, "held.cgi");
    WriteOptions(url);
    fs::create_directory(Out());
    WriteWholeFile(Out() + "/ToWeb/index.html", "<html>whole</html>");
    m_pickers.folder = Out();
    Open();
    m_prompt.answers = {true};
    PublishAndWait();
    ASSERT_EQ(m_prompt.shown.size(), 2u);
    // The text of the failure, then the reason, which names the server's reply.
    const std::string head = Text("GalleryUploadError") + "\n\n";
    EXPECT_EQ(m_prompt.shown[1].rfind(head, 0), 0u) << m_prompt.shown[1];
    EXPECT_NE(m_prompt.shown[1].find("\"OK5\"", head.size()), std::string::npos)
        << m_prompt.shown[1];
}

TEST_F(GalleryWindowPublishTest, AFailedUploadShowsTheServersReplyAsAShortReadableReason) {
    LighttpdSite site;
    struct Case {
        std::string name;
        std::string program;  // in cgi-bin
        std::string script;   // none: lighttpd has no such program
        std::string reason;
    };
    const Case cases[] = {
        {"a reply in ISO-8859-1", "closed.cgi",
         "printf 'Content-Type: text/plain; charset=iso-8859-1\\n\\n'\n"
         "printf 'Zugriff f\\374r G\\344ste gesperrt\\n'\n",
         "INIT answered \"Zugriff f\xC3\xBCr G\xC3\xA4ste gesperrt\""},
        // lighttpd answers with its own web page.
        {"a wrong URL", "missing.cgi", "", "INIT answered HTTP status 404: \"404 Not Found\""},
        // A code the application has no words for: its generic text, and the server's.
        {"an unknown code", "quota.cgi",
         "printf 'Content-Type: text/plain\\n\\n'\n"
         "printf 'ERR42: disk quota exceeded for this account'\n",
         "INIT answered \"ERR42: disk quota exceeded for this account\""},
        // Not from our server, whatever the body says: never "wrong login parameters".
        {"a refusal of another status", "proxy.cgi",
         "printf 'Status: 403 Forbidden\\nContent-Type: text/plain\\n\\n'\n"
         "printf 'ERR1 - request refused by proxy policy\\n'\n",
         "INIT answered HTTP status 403: \"ERR1 - request refused by proxy policy\""},
    };
    const std::string cgiBin = site.Site() + "/cgi-bin/";
    const std::string cgiBinUrl = site.UploadUrl().substr(0, site.UploadUrl().rfind("u.cgi"));
    for (const Case& c : cases) {
        if (c.script.empty()) continue;
        WriteWholeFile(cgiBin + c.program, "#!/bin/sh\n" + c.script);
        fs::permissions(cgiBin + c.program, fs::perms::owner_all);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOptions(cgiBinUrl + c.program);
        const std::string out = m_folder / ("out " + c.name);
        WriteWholeFile(out + "/ToWeb/index.html", "<html>whole</html>");
        m_pickers.folder = out;
        m_prompt.shown.clear();
        Open();
        m_prompt.answers = {true};
        PublishAndWait();
        ASSERT_EQ(m_prompt.shown.size(), 2u);
        const std::string& shown = m_prompt.shown[1];
        EXPECT_EQ(shown, Text("GalleryUploadError") + "\n\n" + c.reason);
        // Whatever the server sent, the box holds a few lines of readable text, no markup.
        EXPECT_TRUE(IsValidUtf8(shown)) << shown;
        EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
        EXPECT_LE(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;
        CloseWindow();
    }
}
