// Only existing folders of the file system can be chosen.
#include "WxFolderPicker.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/utils.h>

// An empty start text, or one naming no existing folder, is replaced by the home folder.
std::optional<std::string> CWxFolderPicker::PickFolder(const std::string& title,
                                                       const std::string& startFolder) {
    wxString start = wxString::FromUTF8(startFolder);
    if (start.empty() || !wxDirExists(start)) start = wxGetHomeDir();
    wxDirDialog dialog(nullptr, wxString::FromUTF8(title), start,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const std::string path = dialog.GetPath().utf8_string();
    // A confirmed dialog that still yields no path is treated like Cancel.
    if (path.empty()) return std::nullopt;
    return path;
}
