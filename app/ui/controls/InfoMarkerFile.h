// The marker file "info" in the program folder that keeps the file list's hover info switched on.
#pragma once

#include <string>

/// True when the marker file "info" in `programFolder` (ending in '/') can be opened for reading.
bool InfoMarkerExists(const std::string& programFolder);

/// Creates the marker empty (an existing one is emptied). False when it cannot be written.
bool CreateInfoMarker(const std::string& programFolder);

/// Deletes the marker; a failure is ignored.
void DeleteInfoMarker(const std::string& programFolder);
