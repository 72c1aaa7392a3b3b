// The gallery application's window in-process under Xvfb, reached by real clicks and keys: a whole
// publish run against the real u.cgi behind lighttpd, Stop, closing during a run, the editing
// commands, Enter, the promotion line, and the layout.
#include <algorithm>
#include <atomic>
#include <ctime>

#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "FileListBox.h"
#include "FileUtils.h"
#include "GalleryWindowFixture.h"
#include "GuiTest.h"
#include "HoldingPoster.h"
#include "HyperLink.h"
#include "ImageButton.h"
#include "JpegCodec.h"
#include "LighttpdSite.h"
#include "MainDialogLayout.h"
#include "MenuInput.h"
#include "PhotoPreview.h"
#include "PromoList.h"
#include "PublishRules.h"
#include "RealInput.h"
#include "UnfinishedGallery.h"
#include "VideoPreview.h"

namespace fs = std::filesystem;

namespace {

const std::string kEmptyAlbum("\0\0\0\0\xFF\xFF\xFF\xFF\0\0\0\0\x02\0\xFF\xFE\xFF\0\xFF\xFE\xFF\0",
                              22);

std::string TestClip(const std::string& name) {
    return std::string(ALBAVISTA_TEST_CLIPS) + "/" + name;
}

bool IsIdle(CGalleryDlg* dialog) {
    return dialog->Run().Phase() == RunPhase::kIdle;
}

// A click on the entry's row, as the user selects it.
void SelectEntry(CGalleryDlg* dialog, int index) {
    ASSERT_TRUE(real_input::ClickListRow(dialog->m_listFiles, index)) << "row " << index;
    ASSERT_EQ(dialog->m_listFiles->GetSelection(), index);
}

// A click into the edit, then the text typed key by key in place of what it showed.
void TypeInto(wxTextCtrl* edit, const std::string& text) {
    EXPECT_TRUE(real_input::TypeOver(edit, text)) << text << " typed, shown: " << edit->GetValue();
}

}  // namespace

TEST_F(GalleryWindowTest, FirstStartEditPublishAndUploadToTheServer) {
    LighttpdSite site;
    WriteOptions(site.UploadUrl());
    // The builder's first report is held back while the test looks at the window in the run.
    std::atomic<bool> hold{false};
    CHoldingPoster poster([&] { return hold.load(); });
    CGalleryDlg* dialog = OpenWith(poster.MakeBridge());
    Activate(dialog);
    // A first start shows an empty album and writes it.
    EXPECT_EQ(AutosaveBytes(), kEmptyAlbum);
    EXPECT_TRUE(dialog->m_listFiles->GetEntries().empty());
    EXPECT_FALSE(dialog->m_editDescription->IsEnabled());
    EXPECT_EQ(dialog->GetTitle(), "Albavista");

    const std::string landscape = Photo("a.jpg", 640, 480);
    const std::string portrait = Photo("b.JPG", 300, 400);
    const std::string clip = m_folder / "clip.avi";
    fs::copy_file(TestClip("clip320.avi"), clip);
    AddByClick({landscape, portrait, clip});
    EXPECT_EQ(dialog->m_listFiles->GetEntries(), m_pickers.files);
    // The same path again is refused with its message; nothing is selected yet.
    m_pickers.files = {portrait};
    real_input::ClickCentre(dialog->m_btnAdd);
    ASSERT_TRUE(real_input::RunUntil([this] { return !m_prompt.shown.empty(); }));
    real_input::Settle();
    EXPECT_EQ(m_prompt.shown, std::vector<std::string>{portrait + " is already in the list."});
    EXPECT_EQ(dialog->m_listFiles->GetEntries().size(), 3u);
    EXPECT_FALSE(dialog->m_editDescription->IsEnabled());

    // Rotate the first photo by clicks on its preview: right click clockwise, left click back,
    // right click clockwise again; each turn reaches the album and its autosave.
    SelectEntry(dialog, 0);
    EXPECT_TRUE(dialog->m_editDescription->IsEnabled());
    EXPECT_TRUE(dialog->m_photoPreview->IsShown());
    for (const auto& [button, angle] :
         {std::pair{wxMOUSE_BTN_RIGHT, 90}, std::pair{wxMOUSE_BTN_LEFT, 0},
          std::pair{wxMOUSE_BTN_RIGHT, 90}}) {
        SCOPED_TRACE(angle);
        const wxRect photo = dialog->m_photoPreview->GetPhotoRect();
        ASSERT_FALSE(photo.IsEmpty());
        real_input::ClickAt(dialog->m_photoPreview, photo.GetPosition() + photo.GetSize() / 2,
                            button);
        EXPECT_TRUE(
            real_input::RunUntil([&] { return dialog->Album().m_items[0].angle == angle; }));
        real_input::Settle();
        EXPECT_EQ(dialog->Album().m_items[0].angle, angle);
        EXPECT_EQ(dialog->m_photoPreview->GetPhotoAngle(), angle);
        CAlbum autosaved;
        ASSERT_TRUE(autosaved.LoadAlbum(m_program + "albavis.gal").ok());
        EXPECT_EQ(autosaved.m_listAlbum[1], ";" + std::to_string(angle));
    }
    TypeInto(dialog->m_editDescription, "Beach");
    TypeInto(dialog->m_editAlbumName, "Trip");
    TypeInto(dialog->m_editAlias, "trip");
    ASSERT_TRUE(real_input::RunUntil([&] { return dialog->Album().m_strAlias == "trip"; }));
    EXPECT_EQ(dialog->m_editDescription->GetValue(), "Beach");
    EXPECT_EQ(dialog->m_editAlbumName->GetValue(), "Trip");
    EXPECT_EQ(dialog->m_editAlias->GetValue(), "trip");
    CAlbum saved;
    ASSERT_TRUE(saved.LoadAlbum(m_program + "albavis.gal").ok());
    EXPECT_EQ(saved.m_listAlbum, (std::vector<std::string>{landscape, "Beach;90", portrait, "",
                                                           clip, "", "Trip", "trip"}));
    // The tip follows the focus: on the alias while the caret is there, then the next step.
    dialog->OnStatusTipTimer();
    EXPECT_EQ(dialog->StatusText(), Text("AliasTip"));
    real_input::ClickCentre(dialog->m_editAlbumName);
    ASSERT_TRUE(real_input::RunUntil(
        [dialog] { return wxWindow::FindFocus() == dialog->m_editAlbumName; }));
    dialog->OnStatusTipTimer();
    EXPECT_EQ(dialog->StatusText(), Text("PublishButtonTip"));

    const std::string out = m_folder / "out";
    fs::create_directory(out);
    m_pickers.folder = out;
    m_prompt.shown.clear();
    m_prompt.answers = {true, true};  // upload, then remove the package and folder
    bool inspected = false;
    m_prompt.onShow = [&](const std::string& text) {
        if (text != Text("RemoveTmpFiles")) return;
        // The removal offer comes after a successful upload, with everything still in place.
        inspected = true;
        EXPECT_TRUE(fs::exists(out + "/ToWeb/index.html"));
        EXPECT_GT(GetFileSize64(out + "/ToWeb.pkg"), 0);
        EXPECT_EQ(dialog->StatusText(), Text("ClearListTip"));
    };
    hold = true;
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return poster.HeldCount() > 0; }));
    // While the gallery is built, only the alias and Stop can be used.
    EXPECT_EQ(m_pickers.folderTitles, std::vector<std::string>{Text("DestFolderTitle")});
    EXPECT_FALSE(dialog->m_btnAdd->IsEnabled());
    EXPECT_FALSE(dialog->m_editAlbumName->IsEnabled());
    EXPECT_FALSE(dialog->m_editDescription->IsEnabled());
    EXPECT_FALSE(dialog->m_listFiles->IsEnabled());
    EXPECT_TRUE(dialog->m_editAlias->IsEnabled());
    EXPECT_TRUE(dialog->m_btnPublish->IsEnabled());
    hold = false;
    poster.Release();
    ASSERT_TRUE(real_input::RunUntil([&] { return IsIdle(dialog); }, 120000));

    EXPECT_EQ(m_prompt.shown, (std::vector<std::string>{Text("WantUpload"), Text("GalleryUploaded"),
                                                        Text("RemoveTmpFiles")}));
    EXPECT_TRUE(inspected);
    ASSERT_EQ(m_opener->urls.size(), 1u);
    EXPECT_EQ(m_opener->urls[0], "file://" + out + "/ToWeb/index.html");
    EXPECT_FALSE(fs::exists(out + "/ToWeb"));
    EXPECT_FALSE(fs::exists(out + "/ToWeb.pkg"));
    // The installed gallery: the turned photo, the clip's files, the alias link.
    const std::string installed = site.Photos() + "GAL1/";
    EXPECT_TRUE(fs::exists(installed + "index.html"));
    CJpegCodec codec;
    const Result<JpegInfo> turned = codec.ReadInfo(ReadWholeFile(installed + "w/00.jpg"));
    ASSERT_TRUE(turned.ok());
    EXPECT_GT(turned.value().height, turned.value().width);
    EXPECT_TRUE(fs::exists(installed + "w/02.flv"));
    EXPECT_EQ(fs::read_symlink(site.Photos() + "trip").filename(), "GAL1");
    // Back to idle; the tips wait for Clear list.
    EXPECT_TRUE(dialog->m_btnAdd->IsEnabled());
    EXPECT_EQ(dialog->StatusText(), Text("ClearListTip"));
    EXPECT_FALSE(dialog->StatusTipsRunning());
    EXPECT_TRUE(dialog->Run().GalleryBuilt());

    // Edit, Clear list answered No keeps the list, rewrites the autosave album and starts the
    // tips that the upload stopped.
    const std::string before = AutosaveBytes();
    fs::remove(m_program + "albavis.gal");
    m_prompt.onShow = nullptr;
    m_prompt.answers = {false};
    ASSERT_TRUE(ChooseMenuCommand(dialog, MenuCommand::kClearList));
    ASSERT_TRUE(real_input::RunUntil([&] { return m_prompt.shown.size() == 4; }));
    EXPECT_EQ(m_prompt.shown.back(), Text("ClearList"));
    EXPECT_EQ(AutosaveBytes(), before);
    EXPECT_EQ(dialog->m_listFiles->GetEntries().size(), 3u);
    EXPECT_TRUE(dialog->StatusTipsRunning());
}

TEST_F(GalleryWindowTest, StopDuringABuildAndDuringAnUpload) {
    LighttpdSite site;
    WriteOptions(site.UploadUrl());
    std::atomic<bool> hold{false};
    CHoldingPoster poster([&] { return hold.load(); });
    CGalleryDlg* dialog = OpenWith(poster.MakeBridge());
    Activate(dialog);
    AddByClick({Photo("a.jpg", 64, 48), Photo("b.jpg", 64, 48), TestClip("ten.avi")});
    TypeInto(dialog->m_editAlbumName, "Trip");
    const std::string out = m_folder / "out";
    fs::create_directory(out);

    // Cancel in the folder browser changes nothing.
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([this] { return m_pickers.startFolders.size() == 1; }));
    real_input::Settle();
    EXPECT_TRUE(IsIdle(dialog));
    EXPECT_TRUE(fs::is_empty(out));
    m_pickers.folder = out;

    // Stop before the builder's first report has been handled: it stops before its first item.
    hold = true;
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return poster.HeldCount() > 0; }));
    ClickPublish();
    EXPECT_FALSE(dialog->m_btnPublish->IsEnabled());
    EXPECT_EQ(dialog->Run().Phase(), RunPhase::kStopping);
    hold = false;
    poster.Release();
    ASSERT_TRUE(real_input::RunUntil([&] { return IsIdle(dialog); }, 60000));
    EXPECT_TRUE(dialog->m_btnPublish->IsEnabled());
    EXPECT_TRUE(dialog->m_btnAdd->IsEnabled());
    EXPECT_TRUE(m_opener->urls.empty());
    EXPECT_FALSE(fs::exists(out + "/ToWeb/index.html"));
    EXPECT_TRUE(m_prompt.shown.empty());
    dialog->OnStatusTipTimer();
    EXPECT_EQ(dialog->StatusText(), Text("ClearListTip"));

    // The stopped build is marked unfinished, so it would be built anew.
    EXPECT_TRUE(IsGalleryUnfinished(out + "/ToWeb/"));
    // Made whole, the folder is offered with a usable URL: Yes uploads it unchanged. Every piece
    // of the body waits for the window to show its progress; the window's handling is held back
    // from the first percent on, so the upload is still sending when Stop comes.
    WriteWholeFile(out + "/ToWeb/big.bin", std::string(4 << 20, 'x'));
    ASSERT_TRUE(MarkGalleryFinished(out + "/ToWeb/").ok());
    m_prompt.answers = {true};
    hold = true;
    poster.HoldAgain();
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return poster.HeldCount() > 0; }));
    EXPECT_EQ(m_prompt.shown, std::vector<std::string>{Text("ExistsWantUpload")});
    EXPECT_EQ(dialog->Run().Phase(), RunPhase::kUploading);
    EXPECT_FALSE(fs::exists(out + "/ToWeb1"));
    hold = false;
    poster.Release();
    ASSERT_TRUE(real_input::RunUntil([&] { return dialog->m_progress->GetValue() > 0; }));
    hold = true;
    poster.HoldAgain();
    ClickPublish();
    EXPECT_EQ(dialog->Run().Phase(), RunPhase::kStopping);
    hold = false;
    poster.Release();
    ASSERT_TRUE(real_input::RunUntil([&] { return IsIdle(dialog); }, 60000));
    EXPECT_FALSE(fs::exists(site.Photos() + "GAL1"));
    EXPECT_EQ(m_prompt.shown.back(), Text("ERR_USER_ABORT"));
    EXPECT_EQ(dialog->StatusText(), Text("Ready"));
    EXPECT_TRUE(dialog->m_btnAdd->IsEnabled());

    // No to the question moves the old folder aside and builds a new one.
    WriteOptions("");
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return fs::exists(out + "/ToWeb1"); }));
    ASSERT_TRUE(real_input::RunUntil([&] { return IsIdle(dialog); }, 120000));
    EXPECT_TRUE(fs::exists(out + "/ToWeb/index.html"));
    EXPECT_EQ(m_opener->urls.size(), 1u);
}

TEST_F(GalleryWindowTest, ClosingDuringARunStopsItAndEnds) {
    LighttpdSite site;
    std::atomic<bool> hold{false};
    CHoldingPoster buildPoster([&] { return hold.load(); });
    CGalleryDlg* dialog = OpenWith(buildPoster.MakeBridge());
    Activate(dialog);
    AddByClick({Photo("a.jpg", 64, 48), TestClip("ten.avi")});
    TypeInto(dialog->m_editAlbumName, "Trip");
    const std::string out = m_folder / "out";
    fs::create_directory(out);
    m_pickers.folder = out;
    hold = true;
    ClickPublish();
    // Closed by Escape while the builder waits for its first report to be handled.
    ASSERT_TRUE(real_input::RunUntil([&] { return buildPoster.HeldCount() > 0; }));
    real_input::PressKey(WXK_ESCAPE);
    ASSERT_TRUE(real_input::RunUntil([this] { return !m_dialog; }));
    buildPoster.Release();
    EXPECT_TRUE(m_workers->WaitUntilNoneRuns(std::chrono::seconds(5)));
    EXPECT_FALSE(fs::exists(out + "/ToWeb/index.html"));

    // And by File, Exit while an upload sends its body (of a gallery made whole).
    WriteOptions(site.UploadUrl());
    WriteWholeFile(out + "/ToWeb/big.bin", std::string(4 << 20, 'x'));
    ASSERT_TRUE(MarkGalleryFinished(out + "/ToWeb/").ok());
    hold = false;
    CHoldingPoster uploadPoster([&] { return hold.load(); });
    dialog = OpenWith(uploadPoster.MakeBridge());
    Activate(dialog);
    m_prompt.answers = {true};
    ClickPublish();
    ASSERT_TRUE(real_input::RunUntil([&] { return dialog->m_progress->GetValue() > 0; }));
    ASSERT_EQ(dialog->Run().Phase(), RunPhase::kUploading);
    hold = true;
    real_input::PressKey(WXK_F10);
    real_input::PressKey(WXK_UP);
    real_input::PressKey(WXK_RETURN);
    ASSERT_TRUE(real_input::RunUntil([this] { return !m_dialog; }));
    uploadPoster.Release();
    EXPECT_TRUE(m_workers->WaitUntilNoneRuns(std::chrono::seconds(5)));
    EXPECT_FALSE(fs::exists(site.Photos() + "GAL1"));
}

TEST_F(GalleryWindowTest, ClearListDescriptionsFromFileNamesAndEnter) {
    CGalleryDlg* dialog = Open();
    Activate(dialog);
    const std::string a = Photo("Beach.Day.jpg", 64, 48);
    const std::string b = Photo("hills.jpg", 48, 64);
    const std::string clip = TestClip("clip.mpg");
    AddByClick({a, b, clip});
    TypeInto(dialog->m_editAlbumName, "Trip");
    SelectEntry(dialog, 0);
    real_input::PressKey(WXK_RIGHT);

    // Enter with the focus in the list: the next entry, and at the last one the selection stays;
    // the window never closes. The clip shows in the clip preview.
    for (int expected : {1, 2, 2}) {
        real_input::PressKey(WXK_RETURN);
        EXPECT_EQ(dialog->m_listFiles->GetSelection(), expected);
    }
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->m_videoPreview->IsShown());
    EXPECT_FALSE(dialog->m_photoPreview->IsShown());
    EXPECT_EQ(dialog->m_videoPreview->GetVideoWidth(), 352);
    EXPECT_EQ(dialog->Album().m_mapDescriptions.at(b), ";0");
    EXPECT_EQ(dialog->Album().m_mapDescriptions.at(clip), ";0");

    ASSERT_TRUE(ChooseMenuCommand(dialog, MenuCommand::kSetDescriptions));
    EXPECT_TRUE(
        real_input::RunUntil([&] { return dialog->m_editDescription->GetValue() == "clip"; }));
    EXPECT_EQ(dialog->Album().m_mapDescriptions.at(a), "Beach.Day;90");
    EXPECT_EQ(dialog->Album().m_mapDescriptions.at(b), "hills;0");
    EXPECT_EQ(dialog->Album().m_mapDescriptions.at(clip), "clip;0");
    EXPECT_EQ(dialog->m_listFiles->GetSelection(), 2);
    CAlbum saved;
    ASSERT_TRUE(saved.LoadAlbum(m_program + "albavis.gal").ok());
    EXPECT_EQ(saved.m_mapDescriptions, dialog->Album().m_mapDescriptions);

    // Clear list answered No keeps the list, saves and leaves the tips running; Yes empties it
    // and keeps the name. Should Add open afterwards, it would add these files again.
    const std::string before = AutosaveBytes();
    fs::remove(m_program + "albavis.gal");
    m_prompt.answers = {false, true};
    ASSERT_TRUE(ChooseMenuCommand(dialog, MenuCommand::kClearList));
    ASSERT_TRUE(real_input::RunUntil([this] { return m_prompt.shown.size() == 1; }));
    EXPECT_EQ(AutosaveBytes(), before);
    EXPECT_EQ(dialog->m_listFiles->GetEntries().size(), 3u);
    EXPECT_TRUE(dialog->StatusTipsRunning());
    ASSERT_TRUE(ChooseMenuCommand(dialog, MenuCommand::kClearList));
    ASSERT_TRUE(real_input::RunUntil([this] { return m_prompt.shown.size() == 2; }));
    real_input::Settle();
    EXPECT_EQ(m_prompt.shown, (std::vector<std::string>{Text("ClearList"), Text("ClearList")}));
    EXPECT_TRUE(dialog->m_listFiles->GetEntries().empty());
    EXPECT_TRUE(dialog->Album().m_items.empty());
    EXPECT_FALSE(dialog->m_editDescription->IsEnabled());
    EXPECT_EQ(dialog->m_editAlbumName->GetValue(), "Trip");
    ASSERT_TRUE(saved.LoadAlbum(m_program + "albavis.gal").ok());
    EXPECT_EQ(saved.m_listAlbum, (std::vector<std::string>{"Trip", ""}));
    dialog->OnStatusTipTimer();
    EXPECT_EQ(dialog->StatusText(), Text("AddImagesToListTip"));

    // F1 opens the help in the browser; a double click opens the entry with its program.
    real_input::PressKey(WXK_F1);
    ASSERT_TRUE(real_input::RunUntil([this] { return !m_opener->urls.empty(); }));
    real_input::Settle();
    EXPECT_EQ(m_opener->urls, std::vector<std::string>{"file://" + m_program + "help/index.html"});
    AddByClick({a});
    real_input::DoubleClickAt(dialog->m_listFiles,
                              real_input::WaitForListRow(dialog->m_listFiles, 0));
    ASSERT_TRUE(real_input::RunUntil([this] { return !m_opener->files.empty(); }));
    real_input::Settle();
    EXPECT_EQ(m_opener->files, std::vector<std::string>{a});

    // Escape closes the window.
    real_input::PressKey(WXK_ESCAPE);
    EXPECT_TRUE(real_input::RunUntil([this] { return !m_dialog; }));
}

TEST_F(GalleryWindowTest, PromotionLineTurnsThroughTheListOnEveryTick) {
    PromoMap list;
    AddPromoEntries(BuiltInPromoList(), m_statsHost, list);
    const std::vector<std::pair<std::string, std::string>> entries(list.begin(), list.end());
    ASSERT_EQ(entries.size(), 7u);
    const size_t count = entries.size();
    const auto before = static_cast<size_t>(std::time(nullptr));
    CGalleryDlg* dialog = Open();
    const auto after = static_cast<size_t>(std::time(nullptr));
    const auto shown = [dialog] {
        return std::pair{dialog->m_linkPromo->m_strLinkUrl,
                         dialog->m_linkPromo->GetLabel().utf8_string()};
    };
    // The start shows the entry at the current second modulo the count, in the list's order.
    const auto first = std::find(entries.begin(), entries.end(), shown());
    ASSERT_NE(first, entries.end()) << shown().first;
    const auto start = static_cast<size_t>(first - entries.begin());
    EXPECT_TRUE(start == before % count || start == after % count) << start;
    // The first tick shows it again, every further tick the next one, back to the first after
    // the last. The ticks' version checks are refused and change nothing.
    for (size_t tick = 0; tick <= count; ++tick) {
        SCOPED_TRACE(tick);
        dialog->OnPromoTimer();
        EXPECT_EQ(shown(), entries[(start + tick) % count]);
        EXPECT_EQ(ReadAccessibleInfo(dialog->m_linkPromo).name, shown().second);
    }
    // A click on the line opens the shown entry's address, once.
    real_input::ClickCentre(dialog->m_linkPromo);
    ASSERT_TRUE(real_input::RunUntil([this] { return !m_opener->urls.empty(); }));
    real_input::Settle();
    EXPECT_EQ(m_opener->urls, std::vector<std::string>{entries[start].first});
}

TEST_F(GalleryWindowTest, LayoutFitsWithoutOverlapNamesEveryControlAndIsPictured) {
    // An autosave album that cannot be read is kept aside, and the user is told.
    WriteWholeFile(m_program + "albavis.gal", "not an album");
    m_promo = MakePromo();  // no entries: the promotion line shows no text
    CGalleryDlg* dialog = Open();
    PumpUntil([this] { return !m_prompt.shown.empty(); }, std::chrono::seconds(10));
    ASSERT_EQ(m_prompt.shown.size(), 1u);
    EXPECT_NE(m_prompt.shown[0].find("albavis.gal"), std::string::npos) << m_prompt.shown[0];
    EXPECT_EQ(ReadWholeFile(m_program + "albavis.gal.bad"), "not an album");
    EXPECT_EQ(AutosaveBytes(), kEmptyAlbum);
    dialog->m_editAlbumName->SetValue("Trip");
    const auto layout = MainDialogLayout();
    const wxSize client = dialog->m_panel->GetClientSize();
    std::vector<wxRect> rects;
    for (const ControlLayout& control : layout) {
        wxWindow* window = dialog->m_panel->FindWindow(control.id);
        ASSERT_NE(window, nullptr) << control.id;
        rects.push_back(window->GetRect());
    }
    for (size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(layout[i].id);
        wxWindow* window = dialog->m_panel->FindWindow(layout[i].id);
        const wxRect& rect = rects[i];
        EXPECT_TRUE(wxRect(client).Contains(rect));
        const bool text =
            layout[i].kind == ControlKind::kLabel || layout[i].kind == ControlKind::kLink ||
            layout[i].kind == ControlKind::kEdit || layout[i].kind == ControlKind::kStatusLine;
        if (text) {
            const wxSize best = window->GetBestSize();
            EXPECT_GE(rect.height, best.y);
            if (layout[i].kind == ControlKind::kLabel || layout[i].kind == ControlKind::kLink) {
                EXPECT_GE(rect.width, best.x);
            }
        }
        for (size_t j = i + 1; j < layout.size(); ++j) {
            const bool shared = (layout[i].id == 1003 && layout[j].id == 1012) ||
                                (layout[i].id == 1012 && layout[j].id == 1003);
            if (shared) {
                EXPECT_EQ(rect, rects[j]);
            } else {
                EXPECT_FALSE(rect.Intersects(rects[j])) << layout[j].id;
            }
        }
        // Reachable by assistive technologies under its label or tooltip text.
        std::string expected;
        switch (layout[i].id) {
            case 1034:
                expected = Text("AlbumNameDesc");
                break;
            case 1055:
                expected = Text("AliasDesc");
                break;
            case 1001:
                expected = Text("DescriptionDesc");
                break;
            case 1000:
                expected = "File list";
                break;
            case 1002:
                expected = "Progress";
                break;
            case 1012:
                expected = "Clip preview";
                break;
            case 1058:
                EXPECT_TRUE(window->GetLabel().empty());
                expected = "Promotion";
                break;
            default:
                expected = window->GetToolTipText().empty()
                               ? window->GetLabel().utf8_string()
                               : window->GetToolTipText().utf8_string();
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ReadAccessibleInfo(window).name, expected);
    }
    EXPECT_EQ(dialog->m_btnAdd->GetToolTipText(), Text("AddHint"));
    EXPECT_EQ(dialog->m_btnSort->GetToolTipText(), Text("RemoveAllHint"));
    EXPECT_EQ(dialog->m_editAlbumName->GetToolTipText(), "");
    EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(dialog->HasFlag(wxMAXIMIZE_BOX));

    // One picture of the window for people to look at.
    PumpUntil([] { return false; }, std::chrono::seconds(1));
    const wxRect screen = dialog->GetScreenRect();
    EXPECT_TRUE(SaveScreenshot(Screenshot(screen.GetPosition(), screen.GetSize()),
                               std::string(ALBAVISTA_BINARY_DIR) + "/albavis-window.png"));
}
