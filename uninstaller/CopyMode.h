// Copy mode: the uninstaller leaves its installation folder before removing it.
#pragma once

#include <string>

#include "Result.h"

/// Copies "uninst" and "app.dat" from `programFolder` (ending in '/') into a new private folder
/// in the temporary folder and starts that copy with `programFolder` as its working folder.
/// Nothing waits for it. Returns the private folder; fails when the copy cannot be started.
Result<std::string> RunCopyMode(const std::string& programFolder);
