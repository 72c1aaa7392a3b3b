// Removing a folder tree through descriptors, never following a symbolic link.
#pragma once

#include <string>

/// Removes `name` inside the folder `parent` (a descriptor) with everything in it. A link is
/// removed as a link. False when something could not be removed.
bool RemoveTreeAt(int parent, const std::string& name);
