// Multiple selection of existing files; the dialog's own list of paths has no size limit, and the
// filter matches extensions in any case.
#include "PicSelect.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>

std::vector<std::string> CPicSelect::PickFiles(const std::vector<FileDialogFilter>& filters) {
    m_listFiles.clear();
    wxFileDialog dialog(m_parent, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                        wxString::FromUTF8(ToAnyCaseWildcard(filters)),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxArrayString paths;
    dialog.GetPaths(paths);
    m_listFiles.reserve(paths.size());
    for (const wxString& path : paths) {
        if (!path.empty()) m_listFiles.push_back(path.utf8_string());
    }
    return m_listFiles;
}
