// The destination page's logic: the default folder, the browser's result and the Next check.
#pragma once

#include <string>

#include "Result.h"

/// Creates the folder and every missing folder above it. True when the folder itself was
/// created; false when it could not be, or already existed. A relative path is taken from the
/// current folder. The climb ends at the root.
bool CreateDirectoryTree(const std::string& path);

/// The proposed installation folder: the programs folder, "/Tessaray/" and the product folder;
/// when the programs folder cannot be had, the fallback base (string 22) with the product folder
/// appended.
std::string DefaultDestination();

/// The folder field's text after the browser chose `chosen`: it with the product folder appended.
std::string DestinationFromBrowser(const std::string& chosen);

/// The check that Next runs on the folder field's text: every missing folder on the path is
/// created (and the last one removed again), proving the installation folder can be made.
/// Returns the installation folder as an absolute path (a relative text is taken from the
/// current folder); fails for an empty text or a folder that cannot be created.
Result<std::string> CheckDestination(const std::string& text);
