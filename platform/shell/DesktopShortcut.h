// The Start-menu shortcut: a freedesktop .desktop file that starts one program.
#pragma once

#include <string>

#include "Result.h"

/// Builds a desktop entry the way a shell link is built: set the target and the description,
/// then save it under a path. The entry's Name is the saved file's name without ".desktop", as a
/// link shows its file name; its Comment is the description, unless that only repeats the Name.
class CDesktopShortcut {
public:
    /// Sets the program to start. Fails for a path that is not absolute or holds a control
    /// character, which an Exec line cannot carry.
    Status SetPath(const std::string& target);
    /// Sets the description. Fails for a text with a control character other than a line feed.
    Status SetDescription(const std::string& description);
    /// Writes the entry to `linkPath` (ending in ".desktop"), atomically, replacing an older one.
    /// Fails when no target is set or the file cannot be written.
    Status Save(const std::string& linkPath) const;

    /// The entry's text as Save writes it for `linkPath`.
    std::string Text(const std::string& linkPath) const;

private:
    std::string m_target;
    std::string m_description;
};
