// The main window in-process under a virtual display: a program folder of its own, pickers,
// prompt and browser launcher answered by the test, a promotion list whose pings reach no
// server, and the event loop pumped until a condition.
#pragma once

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/weakref.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Clock.h"
#include "GalleryDlg.h"
#include "IAlbumFilePicker.h"
#include "IFolderPicker.h"
#include "IMultiFilePicker.h"
#include "IPrompt.h"
#include "IShellOpener.h"
#include "ImageButton.h"
#include "Options.h"
#include "ProductClient.h"
#include "PromoClient.h"
#include "RealInput.h"
#include "SystemIdentity.h"
#include "TestFiles.h"
#include "UiBridge.h"
#include "WorkerThreads.h"
#include "WxUiBridge.h"

/// Answers questions from a list (No when it runs out), records every text, and lets the test
/// look around when a given text is shown.
class CTestPrompt final : public IPrompt {
public:
    PromptAnswer Show(const std::string& text, PromptStyle style) override {
        shown.push_back(text);
        if (onShow) onShow(text);
        if (style != PromptStyle::kYesNoQuestion) return PromptAnswer::kOk;
        if (answers.empty()) return PromptAnswer::kNo;
        const bool yes = answers.front();
        answers.pop_front();
        return yes ? PromptAnswer::kYes : PromptAnswer::kNo;
    }
    std::deque<bool> answers;
    std::vector<std::string> shown;
    std::function<void(const std::string&)> onShow;
};

class CTestPickers final : public IFolderPicker, public IMultiFilePicker, public IAlbumFilePicker {
public:
    std::optional<std::string> PickFolder(const std::string& title,
                                          const std::string& startFolder) override {
        folderTitles.push_back(title);
        startFolders.push_back(startFolder);
        return folder;
    }
    std::vector<std::string> PickFiles(const std::vector<FileDialogFilter>&) override {
        return files;
    }
    std::optional<std::string> PickSavePath(const std::string&) override { return albumPath; }
    std::optional<std::string> PickOpenPath() override { return albumPath; }

    std::optional<std::string> folder;
    std::vector<std::string> files;
    std::optional<std::string> albumPath;
    std::vector<std::string> folderTitles;
    std::vector<std::string> startFolders;
};

class CRecordingOpener final : public IShellOpener {
public:
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    bool OpenFile(const std::string& path) override {
        files.push_back(path);
        return true;
    }
    std::vector<std::string> urls;
    std::vector<std::string> files;
};

/// Runs the event loop's pending work until `done` holds; false after `limit`.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// "127.0.0.1:port" with a port that nothing listens on: the system picks a free one for a socket
/// that is closed again at once, so a request there is refused straight away.
inline std::string ClosedLoopbackHost() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const bool bound =
        socket >= 0 &&
        ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (socket >= 0) ::close(socket);
    EXPECT_TRUE(bound);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

/// A program folder with the built text table and templates, and the window over it.
class GalleryWindowTest : public testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        m_program = m_folder / "program/";
        fs::create_directories(m_program);
        const std::string built = ALBAVISTA_PROGRAM_DIR;
        fs::copy_file(built + "/app.dat", m_program + "app.dat");
        fs::copy(built + "/html", m_program + "html", fs::copy_options::recursive);
        m_texts.m_strFolder = m_program;
        m_texts.LoadTextTable();
        WriteOptions("");
        m_promo = MakePromo();
        m_promo->ParsePromoList();
    }

    /// A promotion client without a registry store whose pings go to m_statsHost; its list is
    /// empty until ParsePromoList() adds the built-in one.
    std::shared_ptr<CPromoClient> MakePromo() const {
        return std::make_shared<CPromoClient>(kGalleryProductNumber, kGalleryVersion, std::nullopt,
                                              std::make_shared<CSystemClock>(), GetSystemIdentity(),
                                              m_statsHost);
    }

    void TearDown() override {
        if (m_dialog) m_dialog->Close();
        PumpUntil([this] { return !m_dialog; });
        if (m_workers) {
            EXPECT_TRUE(m_workers->WaitUntilNoneRuns(std::chrono::seconds(10)));
        }
    }

    void WriteOptions(const std::string& url) {
        COptions options(m_program);
        options.SetDefaults();
        options.m_strUrl = url;
        options.m_strEmail = "admin@example.com";
        options.m_strPassword = "albademo";
        ASSERT_TRUE(options.SaveOptions().ok());
    }

    CGalleryDlg* Open() { return OpenWith(MakeWxUiBridge()); }

    /// Opens the window with a bridge of the test's own (one that holds calls back, say).
    CGalleryDlg* OpenWith(std::shared_ptr<CUiBridge> bridge) {
        m_bridge = std::move(bridge);
        m_workers = CWorkerThreads::Create();
        GalleryServices services;
        services.programFolder = m_program;
        services.texts = &m_texts;
        services.prompt = &m_prompt;
        services.folderPicker = &m_pickers;
        services.filePicker = &m_pickers;
        services.albumPicker = &m_pickers;
        services.opener = m_opener;
        services.promo = m_promo;
        services.runOptions = [this](wxWindow*) { ++m_optionsRuns; };
        auto* dialog = new CGalleryDlg(services, m_bridge, m_workers);
        m_dialog = dialog;
        dialog->Show();
        PumpUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(10));
        return dialog;
    }

    /// Adds the files by a click on Add, as a user picks them in the file dialog.
    void AddByClick(const std::vector<std::string>& files) {
        m_pickers.files = files;
        real_input::ClickCentre(m_dialog->m_btnAdd);
        ASSERT_TRUE(
            real_input::RunUntil([&] { return m_dialog->Album().m_items.size() >= files.size(); }));
    }

    /// A click on Publish (Stop while a run goes on).
    void ClickPublish() { real_input::ClickCentre(m_dialog->m_btnPublish); }

    std::string Text(const char* key) const { return m_texts.GetText(key); }
    std::string AutosaveBytes() const { return ReadWholeFile(m_program + "albavis.gal"); }

    /// A JPEG of the given size, written into the test folder.
    std::string Photo(const std::string& name, int width, int height);

    TempFolder m_folder;
    std::string m_program;
    CProductClient m_texts;
    CTestPrompt m_prompt;
    CTestPickers m_pickers;
    std::shared_ptr<CRecordingOpener> m_opener = std::make_shared<CRecordingOpener>();
    std::string m_statsHost = ClosedLoopbackHost();
    std::shared_ptr<CPromoClient> m_promo;
    std::shared_ptr<CUiBridge> m_bridge;
    std::shared_ptr<CWorkerThreads> m_workers;
    wxWeakRef<CGalleryDlg> m_dialog;
    int m_optionsRuns = 0;
};

#include "TestPictures.h"

inline std::string GalleryWindowTest::Photo(const std::string& name, int width, int height) {
    const std::string path = m_folder / name;
    WriteWholeFile(path, test_pictures::MakeQuadrantJpeg(width, height));
    return path;
}
