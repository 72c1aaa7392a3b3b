// The promotion viewer's window driven in-process under a virtual display: its size, caption
// and styles, a page shown (with a screenshot), links clicked and handed to the browser, every page
// chosen by some start, and an empty window when the pages are missing.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <functional>
#include <mutex>
#include <set>

#include "AdvPages.h"
#include "GuiTest.h"
#include "MainFrame.h"
#include "RealInput.h"
#include "TestFiles.h"

namespace {

const std::string kProgramFolder = std::string(ALBAVISTA_PROGRAM_DIR) + "/";

/// Records the addresses the view hands to the browser.
class CRecordingOpener final : public IShellOpener {
public:
    bool OpenUrl(const std::string& url) override {
        m_urls.push_back(url);
        return true;
    }
    bool OpenFile(const std::string& path) override {
        ADD_FAILURE() << "opened a file: " << path;
        return false;
    }
    std::vector<std::string> m_urls;
};

/// Runs the event loop until `done` holds or `seconds` have passed; true when it holds.
bool RunUntil(const std::function<bool()>& done, int seconds = 60) {
    if (done()) return true;
    wxGUIEventLoop loop;
    wxEventLoopActivator activator(&loop);
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done()) loop.Exit();
    });
    check.Start(20);
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    watchdog.StartOnce(seconds * 1000);
    loop.Run();
    return done();
}

/// The top-level X window of process `pid` with the title `title`, or 0.
Window FindWindowOf(Display* display, pid_t pid, const std::string& title) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name) {
                if (title == name) found = children[i];
                XFree(name);
            }
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

size_t DistinctColours(const wxImage& image) {
    std::set<uint32_t> colours;
    if (!image.IsOk()) return 0;
    const unsigned char* rgb = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, rgb += 3) {
        colours.insert(uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
    }
    return colours.size();
}

/// A start time whose choice among four pages is `page`.
std::time_t StartShowing(int page) {
    std::time_t now = 1700000000;
    while (ChooseAdvPage(4, now) != page) ++now;
    return now;
}

/// The middle of the first piece of text of the first element that `selector` finds (a link
/// may wrap, or hold a heading), in the web view's pixels (the page is shown unscaled and
/// unscrolled in the fixed window).
wxPoint LinkCentre(wxWebView* web, const std::string& selector) {
    const std::string script =
        "(function() {"
        "  const range = document.createRange();"
        "  range.selectNodeContents(document.querySelector('" +
        selector +
        "'));"
        "  const box = Array.from(range.getClientRects()).find(r => r.width > 0 && r.height > 0);"
        "  const x = Math.round(box.left + box.width / 2);"
        "  const y = Math.round(box.top + box.height / 2);"
        "  return x + ',' + y;"
        "})()";
    wxString centre;
    const bool ran = web->RunScript(script, &centre);
    long x = -1;
    long y = -1;
    EXPECT_TRUE(ran && centre.BeforeFirst(',').ToLong(&x) && centre.AfterFirst(',').ToLong(&y))
        << selector << ": " << centre;
    return wxPoint(static_cast<int>(x), static_cast<int>(y));
}

struct Viewer {
    CRecordingOpener* opener = new CRecordingOpener;
    CMainFrame* frame = new CMainFrame(std::unique_ptr<IShellOpener>(opener));
    ~Viewer() { frame->Destroy(); }
    CAdvView* View() const { return frame->View(); }
};

}  // namespace

TEST(AdvViewerGui, EveryPageIsShownInTheFixedWindow) {
    const char* names[] = {"Tessaray ClipJoin", "Tessaray FrameGrab", "Tessaray SlideReel",
                           "Tessaray DiscWriter"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        Viewer viewer;
        viewer.View()->OnInitialUpdate(kProgramFolder, StartShowing(page));
        viewer.frame->Show();
        EXPECT_EQ(viewer.View()->PagePath(), AdvPagePath(kProgramFolder, page));
        ASSERT_TRUE(RunUntil([&] { return viewer.View()->PageLoaded(); }));

        EXPECT_EQ(viewer.frame->GetClientSize(), wxSize(635, 430));
        EXPECT_EQ(viewer.frame->GetTitle(), "Tessaray");
        EXPECT_EQ(viewer.frame->GetMenuBar(), nullptr);
        EXPECT_EQ(viewer.frame->GetStatusBar(), nullptr);
        const long style = viewer.frame->GetWindowStyleFlag();
        EXPECT_EQ(style & (wxRESIZE_BORDER | wxMAXIMIZE_BOX), 0);
        EXPECT_NE(style & wxMINIMIZE_BOX, 0);
        EXPECT_EQ(viewer.frame->GetMinSize(), viewer.frame->GetMaxSize());
        EXPECT_EQ(viewer.View()->WebView()->GetCurrentTitle(), names[page]);
        EXPECT_TRUE(viewer.View()->WebView()->GetCurrentURL().EndsWith(
            "/adv/" + std::to_string(page) + ".html"));
        wxString overflow;
        EXPECT_TRUE(viewer.View()->WebView()->RunScript("document.documentElement.style.overflow",
                                                        &overflow));
        EXPECT_EQ(overflow, "hidden");

        // The page is drawn: the picture, the links and the border give many colours. Drawing
        // follows loading, so look until it is there.
        wxImage shot;
        EXPECT_TRUE(RunUntil(
            [&] {
                shot = Screenshot(viewer.frame);
                return DistinctColours(shot) > 40;
            },
            20));
        SaveScreenshot(shot, std::string(PROMO_SCREENSHOT_DIR) + "/wadv-page-" +
                                 std::to_string(page) + ".png");
    }
}

TEST(AdvViewerGui, LinksOpenInTheDefaultBrowser) {
    Viewer viewer;
    viewer.View()->OnInitialUpdate(kProgramFolder, StartShowing(0));
    viewer.frame->Show();
    ASSERT_TRUE(RunUntil([&] { return viewer.View()->PageLoaded(); }));
    wxWebView* web = viewer.View()->WebView();
    const wxString page = web->GetCurrentURL();

    // "Learn more" asks for a new window; the heading and the download line navigate. Each is
    // clicked where the page shows it.
    real_input::ClickAt(web, LinkCentre(web, "a[target=_blank]"));
    ASSERT_TRUE(RunUntil([&] { return viewer.opener->m_urls.size() == 1; }, 20));
    real_input::ClickAt(web, LinkCentre(web, "a.none"));
    ASSERT_TRUE(RunUntil([&] { return viewer.opener->m_urls.size() == 2; }, 20));
    EXPECT_EQ(
        viewer.opener->m_urls,
        (std::vector<std::string>{"http://www.tessaray.example/clipjoin/",
                                  "http://www.tessaray.example/download/clipjoin_setup.exe"}));
    EXPECT_EQ(web->GetCurrentURL(), page);
}

TEST(AdvViewerGui, WithoutPagesTheWindowStaysEmpty) {
    TempFolder folder;
    Viewer viewer;
    viewer.View()->OnInitialUpdate(folder.Path() + "/", 1700000000);
    viewer.frame->Show();
    EXPECT_EQ(viewer.View()->PagePath(), folder.Path() + "/adv/0.html");
    EXPECT_TRUE(RunUntil([&] { return viewer.frame->IsShownOnScreen(); }, 20));
    EXPECT_FALSE(viewer.View()->PageLoaded());
    EXPECT_EQ(viewer.frame->GetClientSize(), wxSize(635, 430));
    const wxString url = viewer.View()->WebView()->GetCurrentURL();
    EXPECT_TRUE(url.empty() || url == "about:blank") << url;
}

TEST(AdvViewerGui, TheProgramStartedFromAnotherFolderShowsAPage) {
    const std::string program = kProgramFolder + "wadv";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Every path comes from the executable's own folder, not from the working folder.
        if (::chdir("/") == 0) ::execl(program.c_str(), program.c_str(), nullptr);
        ::_exit(127);
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    wxImage shot;
    wxSize size;
    const bool shown = RunUntil(
        [&] {
            if (!window) window = FindWindowOf(display, pid, "Tessaray");
            if (!window) return false;
            XWindowAttributes attributes{};
            Window child = 0;
            int x = 0, y = 0;
            if (!XGetWindowAttributes(display, window, &attributes) ||
                !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                       &child)) {
                return false;
            }
            size = wxSize(attributes.width, attributes.height);
            shot = Screenshot(wxPoint(x, y), size);
            return DistinctColours(shot) > 40;
        },
        30);
    XCloseDisplay(display);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(shown);
    EXPECT_EQ(size, wxSize(635, 430));
    SaveScreenshot(shot, std::string(PROMO_SCREENSHOT_DIR) + "/wadv-program.png");
}

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv);
}
