// The mark beside a gallery output folder that says its build has not finished.
#pragma once

#include <string>

#include "Result.h"

/// The marker file of a gallery output folder: the folder's path without its trailing '/' and
/// ".unfinished" (/pics/ToWeb/ gives /pics/ToWeb.unfinished). It lies beside the folder, so the
/// gallery's own files stay as the builder makes them, and it outlives the program.
std::string UnfinishedMarkerPath(const std::string& galleryDir);

/// Writes the marker (flushed to the disk) before anything of the gallery is made. The error
/// names the marker file and why it could not be written.
[[nodiscard]] Status MarkGalleryUnfinished(const std::string& galleryDir);

/// Removes the marker once the gallery is whole; a marker that is not there is no error.
[[nodiscard]] Status MarkGalleryFinished(const std::string& galleryDir);

/// Whether the marker is there: the last build into the folder was stopped or cut off.
bool IsGalleryUnfinished(const std::string& galleryDir);
