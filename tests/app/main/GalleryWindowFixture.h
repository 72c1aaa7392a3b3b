// The main window in-process under a virtual display: a program folder of its own, pickers,
// prompt and browser launcher answered by the test, and the event loop pumped until a condition.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/weakref.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GalleryDlg.h"
#include "IAlbumFilePicker.h"
#include "IFolderPicker.h"
#include "IMultiFilePicker.h"
#include "IPrompt.h"
#include "IShellOpener.h"
#include "Options.h"
#include "ProductClient.h"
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
    std::optional<std::string> PickFolder(const std::string& title) override {
        folderTitles.push_back(title);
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

    CGalleryDlg* Open() {
        m_bridge = MakeWxUiBridge();
        m_workers = CWorkerThreads::Create();
        GalleryServices services;
        services.programFolder = m_program;
        services.texts = &m_texts;
        services.prompt = &m_prompt;
        services.folderPicker = &m_pickers;
        services.filePicker = &m_pickers;
        services.albumPicker = &m_pickers;
        services.opener = m_opener;
        services.runOptions = [this](wxWindow*) { ++m_optionsRuns; };
        auto* dialog = new CGalleryDlg(services, m_bridge, m_workers);
        m_dialog = dialog;
        dialog->Show();
        PumpUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(10));
        return dialog;
    }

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
