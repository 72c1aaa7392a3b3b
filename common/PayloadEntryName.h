// Entry names of the payload archive: backslash-separated inside, '/'-separated on disk.
#pragma once

#include <string>
#include <string_view>

#include "Result.h"

/// Turns an archive entry name (a folder's ends in a backslash) into a relative '/' path
/// (a folder's ends in '/'). Refuses names that could leave the target folder or confuse it:
/// empty names, absolute names, empty, "." or ".." components, '/' or control characters.
Result<std::string> ArchiveNameToRelativePath(std::string_view name);

/// Turns a relative '/' path into an archive name. Refuses components holding a backslash,
/// which the archive could not tell from a separator.
Result<std::string> RelativePathToArchiveName(std::string_view path);
