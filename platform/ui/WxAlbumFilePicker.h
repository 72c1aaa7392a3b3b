// The Save... and Open... album dialogs as wxWidgets file dialogs.
#pragma once

#include "IAlbumFilePicker.h"

class wxWindow;

/// wxFileDialog in save mode (asking before it replaces a file) and in open mode (existing files
/// only), titled by the system.
class CWxAlbumFilePicker final : public IAlbumFilePicker {
public:
    /// `parent` may be null (a dialog of its own).
    explicit CWxAlbumFilePicker(wxWindow* parent = nullptr) : m_parent(parent) {}

    std::optional<std::string> PickSavePath(const std::string& initialFolder) override;
    std::optional<std::string> PickOpenPath() override;

private:
    wxWindow* m_parent;
};
