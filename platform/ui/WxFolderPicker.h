// The folder browser as a wxWidgets folder dialog.
#pragma once

#include "IFolderPicker.h"

/// wxDirDialog without an owner window, with the title as its message.
class CWxFolderPicker final : public IFolderPicker {
public:
    std::optional<std::string> PickFolder(const std::string& title) override;
};
