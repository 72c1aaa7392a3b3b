// Processing the uninstall log: every listed path removed, last line first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// What processing a log did.
struct UninstallLogReport {
    std::vector<std::string> removed;  ///< lines whose path was removed, in removal order
    std::vector<std::string> refused;  ///< lines naming a path outside the folder, or not plainly
    std::vector<std::string>
        failed;  ///< lines whose path could not be removed (missing, not empty, ...)
};

/// Removes the paths the log `log` lists, from its last line to its first, as long as they lie
/// inside `folderPath` (absolute, no trailing '/'), the folder open as `folderFd`. A line ending
/// in '/' is a folder, removed only when empty; any other line is a file. Lines that name
/// anything outside the folder, or reach it through "..", a symbolic link or an empty component,
/// are refused. Empty lines are skipped; a last line without its line feed is kept whole.
UninstallLogReport RemoveLoggedPaths(int folderFd, const std::string& folderPath,
                                     std::string_view log);
