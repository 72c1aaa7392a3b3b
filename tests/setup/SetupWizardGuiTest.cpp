// The setup wizard driven in-process under a virtual display by real clicks and typed text: page
// order, the license gate, Cancel (and the close box) answered No on every page then Yes, Browse,
// and Finish installing the real payload. The registered uninstall command then runs the real
// uninstaller, which must take away everything setup made.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "ByteSource.h"
#include "CommandLine.h"
#include "FinishPage.h"
#include "GuiTest.h"
#include "InstallSheet.h"
#include "LicensePage.h"
#include "PayloadArchiveReader.h"
#include "ProgramStarter.h"
#include "RealInput.h"
#include "RegistryStore.h"
#include "ScriptedPrompt.h"
#include "ServerSetupPage.h"
#include "UserFoldersSandbox.h"
#include "WelcomePage.h"
#include "setup_payload.h"

namespace fs = std::filesystem;

namespace {

const std::string kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\AlbavistaV2";

class CFixedPicker final : public IFolderPicker {
public:
    explicit CFixedPicker(std::string folder) : m_folder(std::move(folder)) {}
    std::optional<std::string> PickFolder(const std::string& title, const std::string&) override {
        EXPECT_EQ(title, "Destination folder");
        return m_folder;
    }

private:
    std::string m_folder;
};

// A real click on a button or check box.
void ClickOn(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    real_input::ClickCentre(control);
}

// Ticks or clears the license box by a click on it.
void SetAgree(CLicensePage* page, bool ticked) {
    ASSERT_NE(page->m_checkAgree->GetValue(), ticked);
    ClickOn(page->m_checkAgree);
    EXPECT_EQ(page->m_checkAgree->GetValue(), ticked);
}

// A click into the edit, its text selected and replaced by `text` typed key by key.
void TypeOver(wxTextCtrl* edit, const std::string& text) {
    EXPECT_TRUE(real_input::TypeOver(edit, text)) << text << " typed, shown: " << edit->GetValue();
}

// Runs the wizard modally while `steps` drive it; a watchdog ends it should the steps not.
bool DriveWizard(CInstallSheet* sheet, const std::function<void()>& steps) {
    sheet->CallAfter([sheet, &steps] {
        // The user acts once the wizard is on the screen.
        EXPECT_TRUE(real_input::RunUntil([sheet] { return sheet->IsShownOnScreen(); }));
        real_input::Settle();
        steps();
    });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [sheet](wxTimerEvent&) {
        ADD_FAILURE() << "the wizard was still open after 60 seconds";
        sheet->EndModal(wxID_CANCEL);
    });
    watchdog.StartOnce(60000);
    return sheet->Run();
}

wxWindow* Next(CInstallSheet* sheet) {
    return sheet->FindWindow(wxID_FORWARD);
}
wxWindow* Back(CInstallSheet* sheet) {
    return sheet->FindWindow(wxID_BACKWARD);
}

// Every file and folder of the payload, by relative path ('/'), with its bytes.
std::map<std::string, std::string> PayloadTree(std::string_view payload,
                                               std::vector<std::string>& order) {
    std::map<std::string, std::string> tree;
    CMemoryByteSource source(payload);
    CPayloadArchiveReader reader(source);
    for (;;) {
        Result<std::optional<PayloadEntryHeader>> entry = reader.Next();
        EXPECT_TRUE(entry.ok());
        if (!entry.ok() || !entry.value()) break;
        order.push_back(entry.value()->relativePath);
        std::string data;
        if (!entry.value()->isFolder) {
            EXPECT_TRUE(reader
                            .ReadData([&](const char* bytes, size_t size) {
                                data.append(bytes, size);
                                return OkStatus();
                            })
                            .ok());
        }
        tree[entry.value()->relativePath] = entry.value()->isFolder ? "<folder>" : data;
    }
    return tree;
}

std::map<std::string, std::string> InstalledTree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string relative = fs::relative(entry.path(), folder).string();
        if (relative == "uninst.dat") continue;
        if (entry.is_directory()) {
            tree[relative + "/"] = "<folder>";
        } else {
            tree[relative] = ReadWholeFile(entry.path().string());
        }
    }
    return tree;
}

std::set<std::string> Listing(const std::string& root) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(entry.path().string());
    return paths;
}

}  // namespace

TEST(SetupWizard, WalksThePagesInstallsAndTheUninstallerRemovesItAgain) {
    UserFoldersSandbox sandbox;
    const std::string_view payload = setup_payload();
    ASSERT_FALSE(payload.empty());
    const std::set<std::string> before = Listing(sandbox.Root().Path());
    const std::string folder = sandbox.Root() / "apps/Albavista";
    // Every Cancel below is answered No.
    CScriptedPrompt prompt({"no", "no", "no", "no", "no"});
    CFixedPicker picker(sandbox.Root() / "apps");
    auto* sheet = new CInstallSheet(prompt, picker, payload);

    const bool finished = DriveWizard(sheet, [&] {
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_welcomePage);
        EXPECT_EQ(sheet->GetTitle(), "Welcome!");
        EXPECT_FALSE(Back(sheet)->IsEnabled());
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        // Cancel asks on the first page too; No keeps the page and its buttons.
        ClickOn(sheet->FindWindow(wxID_CANCEL));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_welcomePage);
        EXPECT_FALSE(Back(sheet)->IsEnabled());
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        ClickOn(Next(sheet));

        // The license gate: Next only while the box is ticked, and the tick survives Back.
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_licensePage);
        EXPECT_EQ(sheet->GetTitle(), "License Agreement");
        EXPECT_FALSE(Next(sheet)->IsEnabled());
        EXPECT_TRUE(Back(sheet)->IsEnabled());
        SetAgree(sheet->m_licensePage, true);
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        SetAgree(sheet->m_licensePage, false);
        EXPECT_FALSE(Next(sheet)->IsEnabled());
        SetAgree(sheet->m_licensePage, true);
        ClickOn(Back(sheet));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_welcomePage);
        ClickOn(Next(sheet));
        EXPECT_TRUE(sheet->m_licensePage->m_checkAgree->GetValue());
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        ClickOn(sheet->FindWindow(wxID_CANCEL));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_licensePage);
        EXPECT_TRUE(sheet->m_licensePage->m_checkAgree->GetValue());
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        ClickOn(Next(sheet));

        // Destination: the default, Browse, and Cancel answered No, which changes nothing.
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_folderPage);
        EXPECT_EQ(sheet->GetTitle(), "Choose destination folder");
        EXPECT_EQ(sheet->m_folderPage->m_folder->GetValue().utf8_string(),
                  sandbox.Home() + "/.local/share/Tessaray/Albavista");
        ClickOn(sheet->m_folderPage->FindWindow(1010));
        EXPECT_EQ(sheet->m_folderPage->m_folder->GetValue().utf8_string(), folder);
        ClickOn(sheet->FindWindow(wxID_CANCEL));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_folderPage);
        EXPECT_EQ(sheet->m_folderPage->m_folder->GetValue().utf8_string(), folder);
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        // The close box asks the same question.
        sheet->Close();
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_folderPage);
        EXPECT_TRUE(sheet->IsShown());
        ClickOn(Next(sheet));

        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_finishPage);
        EXPECT_EQ(sheet->GetTitle(), "Finish");
        EXPECT_FALSE(sheet->m_finishPage->m_checkLaunch->GetValue());
        ClickOn(sheet->FindWindow(wxID_CANCEL));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_finishPage);
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        ClickOn(Back(sheet));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_folderPage);
        EXPECT_TRUE(Next(sheet)->IsEnabled());
        ClickOn(Next(sheet));
        ClickOn(Next(sheet));  // Finish
    });
    sheet->Destroy();
    ASSERT_TRUE(finished);
    std::vector<std::string> shown(5, "Setup is not complete. Exit setup?");
    shown.push_back("Setup was successfully finished.");
    EXPECT_EQ(prompt.Shown(), shown);

    // Every file byte for byte, and the log in payload order.
    std::vector<std::string> order;
    const std::map<std::string, std::string> expected = PayloadTree(payload, order);
    EXPECT_EQ(InstalledTree(folder), expected);
    for (const char* program : {"uninst", "app.dat", "license.txt", "options.cfg"}) {
        EXPECT_TRUE(expected.count(program)) << program;
    }
    // options.cfg holds the upload password.
    EXPECT_EQ(fs::status(folder + "/options.cfg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // The server site's sessions folder stays closed to others, as the server demands.
    EXPECT_EQ(fs::status(folder + "/website/conf/sessions").permissions(), fs::perms::owner_all);
    std::string log;
    for (const std::string& name : order) log += folder + "/" + name + "\n";
    EXPECT_EQ(ReadWholeFile(folder + "/uninst.dat"), log);
    const std::string link = sandbox.Applications() + "/Tessaray/Albavista.desktop";
    EXPECT_EQ(std::system(("desktop-file-validate '" + link + "'").c_str()), 0);
    EXPECT_NE(ReadWholeFile(link).find("\nExec=\"" + folder + "/albavis\"\n"), std::string::npos);
    const CRegistryStore registry = CRegistryStore::OpenUserStore().value();
    EXPECT_EQ(
        registry.QueryString(RegistryRoot::kLocalMachine, kUninstallKey, "DisplayName").value(),
        "Albavista (remove only)");
    const Result<std::string> command =
        registry.QueryString(RegistryRoot::kLocalMachine, kUninstallKey, "UninstallString");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.value(), "\"" + folder + "/uninst\" -c");

    // The registered command, as the system would run it, with the question answered Yes.
    const std::string prompts = sandbox.Root() / "prompts.txt";
    sandbox.Set("ALBAVISTA_TEST_PROMPT_ANSWERS", "yes");
    sandbox.Set("ALBAVISTA_TEST_PROMPT_LOG", prompts);
    const Result<std::vector<std::string>> arguments = SplitCommandLine(command.value());
    ASSERT_TRUE(arguments.ok());
    const Result<pid_t> started = StartProgram(arguments.value());
    ASSERT_TRUE(started.ok()) << started.error().message;
    int status = 0;
    ::waitpid(started.value(), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Copy mode has ended; its copy runs on its own until it shows the closing message.
    for (int i = 0;
         i < 1200 && !(fs::exists(prompts) &&
                       ReadWholeFile(prompts).find("Uninstall complete.\n") != std::string::npos);
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(prompts));
    EXPECT_EQ(ReadWholeFile(prompts),
              "Are you sure you want to remove Albavista?\nUninstall complete.\n");

    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(link));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::kLocalMachine, kUninstallKey));
    // What stays: the folders above the installation that the destination check made, the
    // (empty) menu group, the registry's parent keys, the uninstaller's private copy and the
    // test's own prompt log.
    std::set<std::string> left;
    for (const std::string& path : Listing(sandbox.Root().Path())) {
        if (!before.count(path)) left.insert(path);
    }
    std::set<std::string> unexplained;
    const std::string store = sandbox.Home() + "/.config/albavista-registry";
    for (const std::string& path : left) {
        const bool explained =
            path == sandbox.Root() / "apps" || path == prompts ||
            path == sandbox.Home() + "/.local" || path == sandbox.Home() + "/.local/share" ||
            path == sandbox.Applications() || path == sandbox.Applications() + "/Tessaray" ||
            path == sandbox.Home() + "/.config" ||
            (path.rfind(store, 0) == 0 && fs::is_directory(path)) ||
            path.rfind(sandbox.Temp() + "/uninst-", 0) == 0;
        if (!explained) unexplained.insert(path);
    }
    EXPECT_TRUE(unexplained.empty()) << *unexplained.begin();
    EXPECT_TRUE(fs::is_empty(sandbox.Applications() + "/Tessaray"));
}

TEST(SetupWizard, RefusedFolderStaysAndCancelAnsweredYesInstallsNothing) {
    UserFoldersSandbox sandbox;
    const std::set<std::string> before = Listing(sandbox.Root().Path());
    CScriptedPrompt prompt({"yes"});
    CFixedPicker picker(sandbox.Root() / "apps");
    auto* sheet = new CInstallSheet(prompt, picker, setup_payload());
    const bool finished = DriveWizard(sheet, [&] {
        ClickOn(Next(sheet));
        SetAgree(sheet->m_licensePage, true);
        ClickOn(Next(sheet));
        // An empty folder is refused with string 31, and the page stays.
        TypeOver(sheet->m_folderPage->m_folder, "");
        ClickOn(Next(sheet));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_folderPage);
        TypeOver(sheet->m_folderPage->m_folder, sandbox.Root() / "new/Albavista");
        ClickOn(Next(sheet));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->m_finishPage);
        ClickOn(sheet->FindWindow(wxID_CANCEL));
    });
    sheet->Destroy();
    EXPECT_FALSE(finished);
    EXPECT_EQ(prompt.Shown(), (std::vector<std::string>{"Can't create target directory.",
                                                        "Setup is not complete. Exit setup?"}));
    EXPECT_FALSE(fs::exists(sandbox.Root() / "new/Albavista"));
    EXPECT_FALSE(fs::exists(sandbox.Applications()));
    EXPECT_FALSE(fs::exists(sandbox.Home() + "/.config/albavista-registry"));
}

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv);
}
