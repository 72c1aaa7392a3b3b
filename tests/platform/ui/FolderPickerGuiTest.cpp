// The folder browser opens on a folder: the one asked for, else the home folder, never on GTK's
// list of recent files (where a typed path is not taken).
#include <gtest/gtest.h>

#include <wx/dirdlg.h>
#include <wx/testing.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <filesystem>

#include "TestFiles.h"
#include "WxFolderPicker.h"

namespace {

// Answers the folder dialog with Cancel after asking GTK which folder it shows.
class CFolderProbe : public wxExpectModalBase<wxDirDialog> {
public:
    explicit CFolderProbe(std::string& shown) : m_shown(shown) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
        // GTK takes the folder in once it has looked it up, in the main loop (bounded wait).
        gchar* folder = nullptr;
        for (int turn = 0; turn < 400 && !folder; ++turn) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            folder = gtk_file_chooser_get_current_folder(chooser);
            if (!folder) g_usleep(5000);
        }
        m_shown = folder ? folder : "(none)";
        g_free(folder);
        return wxID_CANCEL;
    }

private:
    std::string& m_shown;
};

}  // namespace

TEST(FolderPickerGui, OpensOnTheAskedFolderElseOnTheHomeFolder) {
    TempFolder tmp;
    const std::string asked = tmp / "pics";
    std::filesystem::create_directories(asked);
    const std::string home = wxGetHomeDir().utf8_string();
    struct Case {
        std::string start;
        std::string shown;
    };
    const Case cases[] = {{asked, asked}, {"", home}, {tmp / "gone", home}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        std::string shown;
        CWxFolderPicker picker;
        {
            wxTEST_DIALOG(EXPECT_EQ(picker.PickFolder("Folder", c.start), std::nullopt),
                          CFolderProbe(shown));
        }
        EXPECT_EQ(shown, c.shown);
    }
}
