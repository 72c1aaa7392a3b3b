// The folder browser behind an interface that tests can replace.
#pragma once

#include <optional>
#include <string>

/// Lets the user choose a folder.
class IFolderPicker {
public:
    virtual ~IFolderPicker() = default;
    /// The chosen folder's path, or nothing when the user cancelled. The browser opens on
    /// `startFolder`; on the home folder when that is empty or no folder.
    virtual std::optional<std::string> PickFolder(const std::string& title,
                                                  const std::string& startFolder) = 0;
};
