// Removing a folder tree through descriptors, never following a symbolic link.
#pragma once

#include <string>

/// Removes `name` inside the folder `parent` (a descriptor) with everything in it. A link is
/// removed as a link. However deep the tree, at most three descriptors are open at a time: the
/// walk goes back up through "..", checking that it arrives where it came from. Stops and
/// returns false at the first entry that cannot be removed.
bool RemoveTreeAt(int parent, const std::string& name);
