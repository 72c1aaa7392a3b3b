// Save... asks before replacing a file and appends ".gal" to a bare name; Open... needs an
// existing file and lists "TRIP.GAL" among the gallery files too.
#include "WxAlbumFilePicker.h"

#include <wx/filedlg.h>

#include "FileDialogFilters.h"

std::optional<std::string> CWxAlbumFilePicker::PickSavePath(const std::string& initialFolder) {
    wxFileDialog dialog(m_parent, wxFileSelectorPromptStr, wxString::FromUTF8(initialFolder),
                        wxEmptyString, wxString::FromUTF8(ToWildcard(SaveAlbumFilters())),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const std::string path = dialog.GetPath().utf8_string();
    if (path.empty()) return std::nullopt;
    return WithDefaultExtension(path, kAlbumFileExtension);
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
