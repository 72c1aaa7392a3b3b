// The Save... and Open... dialogs for album files behind an interface that tests can replace.
#pragma once

#include <optional>
#include <string>

/// Lets the user choose an album file to write or to read.
class IAlbumFilePicker {
public:
    virtual ~IAlbumFilePicker() = default;
    /// Save...: the path to write, chosen starting in `initialFolder` among gallery files, with
    /// ".gal" appended when the name has no extension; nothing when the user cancelled.
    virtual std::optional<std::string> PickSavePath(const std::string& initialFolder) = 0;
    /// Open...: an existing file to read, among gallery files or all files; nothing when the user
    /// cancelled.
    virtual std::optional<std::string> PickOpenPath() = 0;
};
