// The gallery package: a built gallery folder packed into one file beside it.
#pragma once

#include <cstdint>
#include <string>

#include "Result.h"

/// The package path of a gallery output folder: the folder's path without its trailing '/',
/// followed by ".pkg" (/home/a/ToWeb/ gives /home/a/ToWeb.pkg). Fails for the root folder.
Result<std::string> GalleryPackagePath(std::string galleryDir);

/// Deletes an older package at `packagePath` (one of more than 0 bytes), since packing appends to
/// what the file holds. Fails when such a package stays behind.
Status DeleteOldPackage(const std::string& packagePath);

/// Writes the package of `galleryDir` to `packagePath`: an older package of that name is deleted
/// first (DeleteOldPackage), then the folder is packed in a fixed order, so the same folder always
/// gives the same bytes. Gives the package's size. A packing that fails leaves no package behind.
Result<int64_t> WriteGalleryPackage(const std::string& galleryDir, const std::string& packagePath);
