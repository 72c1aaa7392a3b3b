// albavis-bench: the gallery window's speed, measured side by side with a named peer.
//   albavis-bench start PROGRAM_FOLDER  start to a shown window filled from PROGRAM_FOLDER's
//                                        albavis.gal, then exit (timed whole by hyperfine)
//   albavis-bench preview JPEG [RUNS]   the preview of a photo selected in the window against a
//                                        full wxImage load and scale of the same file
//   albavis-bench add COUNT [RUNS]      one Add of COUNT files into an empty album
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/panel.h>

#include "FileListBox.h"
#include "GalleryDlg.h"
#include "IAlbumFilePicker.h"
#include "IFolderPicker.h"
#include "IMultiFilePicker.h"
#include "IShellOpener.h"
#include "PhotoPreview.h"
#include "ProductClient.h"
#include "ScriptedPrompt.h"
#include "WorkerThreads.h"
#include "WxUiBridge.h"

namespace {

using Clock = std::chrono::steady_clock;

// Serves as all three pickers for the dialog. Only PickFiles answers, with whatever Add put in
// `files`; every other pick returns nullopt, as a cancelled dialog would.
class CBenchPickers final : public IFolderPicker, public IMultiFilePicker, public IAlbumFilePicker {
public:
    std::optional<std::string> PickFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    // Ignores the filters and returns a copy of `files`, so each call within one Window gives the
    // same list.
    std::vector<std::string> PickFiles(const std::vector<FileDialogFilter>&) override {
        return files;
    }
    std::optional<std::string> PickSavePath(const std::string&) override { return std::nullopt; }
    std::optional<std::string> PickOpenPath() override { return std::nullopt; }
    std::vector<std::string> files;
};

// Reports success without opening anything, so no run starts a browser or viewer.
class CNoOpener final : public IShellOpener {
public:
    bool OpenUrl(const std::string&) override { return true; }
    bool OpenFile(const std::string&) override { return true; }
};

// The dialog gets the addresses of these members, so a Window must stay in place while its dialog
// lives. The dialog is allocated with new and never deleted here; each caller ends it with
// Destroy.
struct Window {
    CProductClient texts;
    CScriptedPrompt prompt{{}};
    CBenchPickers pickers;
    CGalleryDlg* dialog = nullptr;

    explicit Window(const std::string& programFolder) {
        texts.m_strFolder = programFolder;
        texts.LoadTextTable();
        GalleryServices services;
        services.programFolder = programFolder;
        services.texts = &texts;
        services.prompt = &prompt;
        services.folderPicker = &pickers;
        services.filePicker = &pickers;
        services.albumPicker = &pickers;
        services.opener = std::make_shared<CNoOpener>();
        dialog = new CGalleryDlg(services, MakeWxUiBridge(), CWorkerThreads::Create());
    }
};

// Spins without a timeout, so it only returns once `done` becomes true.
void Pump(const std::function<bool()>& done) {
    while (!done()) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Stats {
    double median = 0, min = 0, max = 0;
};

// Needs at least one time. The median is the upper middle for even counts: sorted {1, 2, 3, 4}
// gives index 2, so the median is 3.
Stats Summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

int Start(const std::string& programFolder) {
    Window window(programFolder);
    window.dialog->Show();
    // Shown and filled: the frame is on screen and its list holds the album.
    Pump([&] { return window.dialog->IsShownOnScreen(); });
    // The entry count shows in the output that the album was read, not just that a frame appeared.
    std::printf("%zu entries\n", window.dialog->m_listFiles->GetEntries().size());
    window.dialog->Destroy();
    return 0;
}

int Preview(const std::string& jpeg, int runs) {
    // The trailing slash matters because the folder is used as a path prefix, as in Add's folder +
    // "albavis.gal".
    const std::string folder = std::filesystem::temp_directory_path() / "albavis-bench-preview/";
    std::filesystem::create_directories(folder);
    Window window(folder);
    window.dialog->Show();
    Pump([&] { return window.dialog->IsShownOnScreen(); });
    // Read after the dialog is on screen, so it is the laid-out size; both sides fit into it.
    const wxSize box = window.dialog->m_photoPreview->GetClientSize();
    std::vector<double> ours;
    std::vector<double> peer;
    for (int run = 0; run < runs; ++run) {
        // Ours: what selecting the photo in the list does, from a fresh preview each time.
        {
            window.dialog->m_photoPreview->ShowEmpty();
            CPhotoPreview fresh(window.dialog->m_panel, wxID_ANY, wxDefaultPosition, box);
            const auto begin = Clock::now();
            fresh.ShowPhoto(jpeg, 0);
            ours.push_back(Milliseconds(Clock::now() - begin));
            // A failed preview ends with 1 before anything is printed.
            if (!fresh.GetPhotoBitmap().IsOk()) {
                std::fprintf(stderr, "%s: no preview\n", jpeg.c_str());
                return 1;
            }
        }
        // The peer: the whole file decoded by wxImage, scaled with its high quality and made
        // into a bitmap of the preview's size.
        {
            const auto begin = Clock::now();
            wxImage image(wxString::FromUTF8(jpeg), wxBITMAP_TYPE_JPEG);
            // The smaller ratio keeps the whole picture inside the box: a 4000 x 3000 photo into
            // 400 x 400 gives min(0.1, 0.133) = 0.1, so the result is 400 x 300.
            const double scale =
                std::min(double(box.x) / image.GetWidth(), double(box.y) / image.GetHeight());
            image.Rescale(int(image.GetWidth() * scale), int(image.GetHeight() * scale),
                          wxIMAGE_QUALITY_HIGH);
            wxBitmap bitmap(image);
            peer.push_back(Milliseconds(Clock::now() - begin));
        }
    }
    const Stats o = Summarise(ours);
    const Stats p = Summarise(peer);
    std::printf("preview of %s into %d x %d, %d runs each, alternating\n", jpeg.c_str(), box.x,
                box.y, runs);
    std::printf("  albavis (scaled decode): median %.1f ms (%.1f-%.1f)\n", o.median, o.min, o.max);
    std::printf("  wxImage load + scale:    median %.1f ms (%.1f-%.1f)\n", p.median, p.min, p.max);
    // Above 1 means the dialog's preview was faster: a peer median of 120 ms against 30 ms prints
    // 4.0.
    std::printf("  ratio peer/ours: %.1f\n", p.median / o.median);
    window.dialog->Destroy();
    return 0;
}

int Add(int count, int runs) {
    const std::string folder = std::filesystem::temp_directory_path() / "albavis-bench-add/";
    std::filesystem::create_directories(folder);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // Each run starts from an empty album; a missing file is not an error here.
        std::filesystem::remove(folder + "albavis.gal");
        Window window(folder);
        window.dialog->Show();
        Pump([&] { return window.dialog->IsShownOnScreen(); });
        for (int i = 0; i < count; ++i) {
            // The numbered names never repeat, so no file is dropped as a duplicate. They are
            // built before the clock starts, so only the Add is timed.
            window.pickers.files.push_back("/photos/trip/picture-" + std::to_string(i) + ".jpg");
        }
        const auto begin = Clock::now();
        window.dialog->OnAdd();
        wxYield();  // the list's redraw belongs to the Add
        times.push_back(Milliseconds(Clock::now() - begin));
        // Any other count, for example when files were dropped, ends the benchmark with 1.
        if (window.dialog->m_listFiles->GetEntries().size() != size_t(count)) return 1;
        window.dialog->Destroy();
        // Lets wxWidgets delete the destroyed dialog before the next run builds its own.
        wxTheApp->ProcessIdle();
    }
    const Stats s = Summarise(times);
    std::printf(
        "one Add of %d files (list, duplicate check, autosave): median %.1f ms (%.1f-%.1f)\n",
        count, s.median, s.min, s.max);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before wxWidgets starts, so a usage error exits with 2 without opening anything.
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: albavis-bench start PROGRAM_FOLDER | preview JPEG [RUNS] | add COUNT [RUNS]\n");
        return 2;
    }
    wxApp::SetInstance(new wxApp);
    // The arguments are ours, not wxWidgets' options.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    // The image handlers let wxImage decode JPEG for the peer in preview.
    wxInitAllImageHandlers();
    // Stays 2 for an unknown mode, the same code as the usage error.
    int result = 2;
    {
        // An active loop lets wxYield and pending events run without MainLoop.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        const std::string mode = argv[1];
        // Defaults to 9 runs; a non-numeric RUNS gives 0.
        const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
        if (mode == "start") {
            std::string folder = argv[2];
            // "photos" becomes "photos/", matching the temp folders used by the other modes.
            if (folder.back() != '/') folder += '/';
            result = Start(folder);
        } else if (mode == "preview") {
            result = Preview(argv[2], runs);
        } else if (mode == "add") {
            result = Add(std::atoi(argv[2]), runs);
        }
        // Deletes any destroyed windows while the loop is still active, before wxEntryCleanup.
        wxTheApp->ProcessIdle();
    }
    wxEntryCleanup();
    return result;
}
