// Removing one path below a folder, never leaving it and never through a symbolic link.
#pragma once

#include <string_view>

#include "Result.h"

/// Removes `relativePath` below the folder open as `folderFd`: a folder (path ending in '/')
/// only when empty, anything else as a file (a symbolic link itself, not its target). Every
/// folder on the way is opened without following links. Refuses empty, absolute and "." or ".."
/// components and control characters.
Status RemoveInside(int folderFd, std::string_view relativePath);

/// True when `name` is usable as one path component: not empty, not "." or "..", no '/' and
/// no control character.
bool IsPlainComponent(std::string_view name);
