// Writing the uninstall log: one absolute path per unpacked entry, in unpacking order.
#pragma once

#include <string>

#include "Result.h"

/// The log's file name inside the installation folder.
inline constexpr const char* kUninstallLogName = "uninst.dat";

/// Deletes the log of the installation folder `folder` (ending in '/'); a missing log is fine.
void DeleteUninstallLog(const std::string& folder);

/// Appends the line `folder` + `name` + LF to the folder's log, creating it when missing.
/// `name` is the entry's path relative to the folder; a folder's ends in '/'. The log is opened
/// for this one line only and never through a symbolic link.
Status AppendUninstallLog(const std::string& folder, const std::string& name);
