// The UI bridge over wxWidgets' real event loop under a virtual display: values come back, and a
// window that closes while workers call into it releases them; the file dialogs open and cancel.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <atomic>
#include <map>
#include <thread>

#include "GuiTest.h"
#include "PicSelect.h"
#include "TestFiles.h"
#include "WxAlbumFilePicker.h"
#include "WxUiBridge.h"

namespace {

// Runs the event loop until `Exit` is called; a watchdog fails the test should it never be.
class CLoop {
public:
    void Run() {
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ADD_FAILURE() << "the event loop was still running after 60 seconds";
            m_loop.Exit();
        });
        watchdog.StartOnce(60000);
        m_loop.Run();
    }
    // Safe on any thread: the exit itself runs on the UI thread.
    void Exit() {
        wxTheApp->CallAfter([this] { m_loop.Exit(); });
    }

private:
    wxEventLoop m_loop;
};

}  // namespace

TEST(UiBridgeGui, AWorkerReadsAWindowsTextThroughTheEventLoop) {
    auto bridge = MakeWxUiBridge();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "album name");
    CLoop loop;
    std::optional<std::string> title;
    std::thread::id ranOn;
    std::thread worker([&, bridge] {
        title = bridge->Call([&] {
            ranOn = std::this_thread::get_id();
            return frame->GetTitle().utf8_string();
        });
        loop.Exit();
    });
    loop.Run();
    worker.join();
    EXPECT_EQ(title, "album name");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    frame->Destroy();
}

TEST(UiBridgeGui, ClosingTheWindowReleasesWorkersThatKeepCalling) {
    auto bridge = MakeWxUiBridge();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "progress");
    bool closed = false;
    int callsAfterClose = 0;
    // The window's close handler: the workers are released, nothing waits for them.
    frame->Bind(wxEVT_CLOSE_WINDOW, [&, bridge](wxCloseEvent&) {
        bridge->Detach();
        closed = true;
        frame->Destroy();
    });
    CLoop loop;
    std::atomic<int> running = 3;
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back([&, bridge, w] {
            for (int i = 0;; ++i) {
                const bool ran = bridge->Call([&] {
                    if (closed) ++callsAfterClose;
                    frame->SetTitle(wxString::Format("%d %d", w, i));
                    // The first worker's 50th call closes the window, as a click would.
                    if (w == 0 && i == 50) frame->CallAfter([&] { frame->Close(); });
                });
                if (!ran) break;
            }
            if (--running == 0) loop.Exit();
        });
    }
    loop.Run();
    for (std::thread& worker : workers) worker.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(callsAfterClose, 0);
    EXPECT_EQ(bridge->Call([] { return 1; }), std::nullopt);
}

TEST(UiBridgeGui, AWindowClosedDuringAModalCallLetsThatCallFinish) {
    auto bridge = MakeWxUiBridge();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "modal");
    CLoop loop;
    std::optional<int> answer;
    std::thread worker([&, bridge] {
        const int asked = 5;
        answer = bridge->Call([&] {
            // A nested loop as a message box runs one; the window closes inside it.
            wxEventLoop modal;
            frame->CallAfter([&] {
                bridge->Detach();
                frame->Destroy();
                modal.Exit();
            });
            modal.Run();
            return asked * 2;
        });
        loop.Exit();
    });
    loop.Run();
    worker.join();
    EXPECT_EQ(answer, 10);
}

// GTK's file chooser hands back a chosen path only once it has been shown to a person, so the
// hook can only answer Cancel here; the filters and the default extension are tested headless.
TEST(UiBridgeGui, FileDialogsCancelledGiveNothing) {
    TempFolder tmp;
    CWxAlbumFilePicker picker;
    {
        wxTEST_DIALOG(EXPECT_EQ(picker.PickSavePath(tmp.Path()), std::nullopt),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(tmp / "x"), wxID_CANCEL));
    }
    {
        wxTEST_DIALOG(EXPECT_EQ(picker.PickOpenPath(), std::nullopt),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(tmp / "x"), wxID_CANCEL));
    }
    CPicSelect select;
    select.m_listFiles = {"/left/over.jpg"};
    {
        wxTEST_DIALOG(EXPECT_TRUE(select.PickFiles(AddFilesFilters()).empty()),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(tmp / "x"), wxID_CANCEL));
    }
    EXPECT_TRUE(select.m_listFiles.empty());
}

namespace {

// Answers the file dialog with Cancel after asking its GTK filter which names it lists.
class CFilterProbe : public wxExpectModalBase<wxFileDialog> {
public:
    CFilterProbe(std::map<std::string, bool>& listed) : m_listed(listed) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog->GetHandle()));
        for (auto& [name, listed] : m_listed) {
            GtkFileFilterInfo info{};
            info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
            info.display_name = name.c_str();
            listed = filter && gtk_file_filter_filter(filter, &info);
        }
        return wxID_CANCEL;
    }

private:
    std::map<std::string, bool>& m_listed;
};

}  // namespace

TEST(UiBridgeGui, TheAddDialogListsPhotosAndClipsWhateverTheCaseOfTheirExtension) {
    const std::map<std::string, bool> expected = {
        {"a.jpg", true},        {"IMG_0001.JPG", true}, {"b.Jpeg", true},    {"MVI_0002.AVI", true},
        {"c.mpeg", true},       {"d.MPG", true},        {"e.mov", true},     {"notes.txt", false},
        {"picture.png", false}, {"jpg", false},         {"a.jpg.txt", false}};
    std::map<std::string, bool> listed = expected;
    for (auto& [name, shown] : listed) shown = !shown;  // the probe must overwrite every answer
    CPicSelect select;
    { wxTEST_DIALOG((void)select.PickFiles(AddFilesFilters()), CFilterProbe(listed)); }
    EXPECT_EQ(listed, expected);
}

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv);
}
