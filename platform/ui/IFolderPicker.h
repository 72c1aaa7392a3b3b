// The folder browser behind an interface that tests can replace.
#pragma once

#include <optional>
#include <string>

/// Lets the user choose a folder.
class IFolderPicker {
public:
    virtual ~IFolderPicker() = default;
    /// The chosen folder's path, or nothing when the user cancelled.
    virtual std::optional<std::string> PickFolder(const std::string& title) = 0;
};
