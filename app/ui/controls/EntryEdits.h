// What the file list's Insert key makes of an album entry.
#pragma once

#include <string>

/// The description the Insert key makes from an entry's path: the name after the last '/' (or
/// '\\'), cut before its last '.'; a name without '.' gives "". "Summer.beach.jpg" gives
/// "Summer.beach".
std::string InsertKeyDescription(const std::string& path);
