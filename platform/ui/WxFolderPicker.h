// The folder browser as a wxWidgets folder dialog.
#pragma once

#include "IFolderPicker.h"

/// wxDirDialog without an owner window, with the title as its message, opened on a folder (never
/// on the toolkit's list of recent files, where a typed path is not taken).
class CWxFolderPicker final : public IFolderPicker {
public:
    std::optional<std::string> PickFolder(const std::string& title,
                                          const std::string& startFolder) override;
};
