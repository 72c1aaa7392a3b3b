// Opening addresses and files with the user's default programs, behind an interface tests replace.
#pragma once

#include <string>

/// Hands an address to the default browser or a file to its default program.
class IShellOpener {
public:
    virtual ~IShellOpener() = default;
    /// Opens `url` (http:, https:, file: or mailto:) in the default browser or mail program.
    /// False when no program could be started; nothing waits for it.
    virtual bool OpenUrl(const std::string& url) = 0;
    /// Opens the file at `path` with the program the desktop associates with it.
    virtual bool OpenFile(const std::string& path) = 0;
};
