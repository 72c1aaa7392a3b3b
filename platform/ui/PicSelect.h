// The Add button's file dialog as a wxWidgets open-file dialog with multiple selection.
#pragma once

#include <string>

#include "IMultiFilePicker.h"

class wxWindow;

/// wxFileDialog for existing files with multiple selection. The dialog hands back the whole
/// selection whatever its size, so no name buffer can overflow.
class CPicSelect final : public IMultiFilePicker {
public:
    /// `parent` may be null (a dialog of its own).
    explicit CPicSelect(wxWindow* parent = nullptr) : m_parent(parent) {}

    std::vector<std::string> PickFiles(const std::vector<FileDialogFilter>& filters) override;

    /// The full paths of the last confirmed selection (empty after Cancel).
    std::vector<std::string> m_listFiles;

private:
    wxWindow* m_parent;
};
