// Only existing folders of the file system can be chosen.
#include "WxFolderPicker.h"

#include <wx/dirdlg.h>

std::optional<std::string> CWxFolderPicker::PickFolder(const std::string& title) {
    wxDirDialog dialog(nullptr, wxString::FromUTF8(title), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const std::string path = dialog.GetPath().utf8_string();
    if (path.empty()) return std::nullopt;
    return path;
}
