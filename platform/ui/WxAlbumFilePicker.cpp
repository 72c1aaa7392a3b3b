// Save... asks before replacing a file and appends ".gal" to a bare name; Open... needs an
// existing file and lists "TRIP.GAL" among the gallery files too.
#include "WxAlbumFilePicker.h"

#include <memory>

#include <wx/filedlg.h>

#include "FileDialogFilters.h"
#include "ProgramPrompt.h"

std::optional<std::string> CWxAlbumFilePicker::PickSavePath(const std::string& initialFolder) {
    std::unique_ptr<IPrompt> ownPrompt;
    IPrompt* prompt = m_prompt;
    if (!prompt) {
        ownPrompt = MakeProgramPrompt();
        prompt = ownPrompt.get();
    }
    wxString folder = wxString::FromUTF8(initialFolder);
    for (;;) {
        // GTK asks before replacing the name as typed; the ".gal" added afterwards is asked about
        // here, and No shows the dialog again.
        wxFileDialog dialog(m_parent, wxFileSelectorPromptStr, folder, wxEmptyString,
                            wxString::FromUTF8(ToWildcard(SaveAlbumFilters())),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        const std::string path = dialog.GetPath().utf8_string();
        if (path.empty()) return std::nullopt;
        std::optional<std::string> confirmed = ConfirmSavePath(path, kAlbumFileExtension, *prompt);
        if (confirmed) return confirmed;
        folder = dialog.GetDirectory();
    }
}

std::optional<std::string> CWxAlbumFilePicker::PickOpenPath() {
    wxFileDialog dialog(m_parent, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                        wxString::FromUTF8(ToAnyCaseWildcard(OpenAlbumFilters())),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const std::string path = dialog.GetPath().utf8_string();
    if (path.empty()) return std::nullopt;
    return path;
}
