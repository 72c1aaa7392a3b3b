// The rules of a publish run that need no window: the output folder, moving an old one aside,
// when to ask about uploading, the texts of upload failures and the clean-up after an upload.
#pragma once

#include <functional>
#include <string>

#include "Result.h"

/// The output folder's name inside the chosen folder.
inline constexpr char kOutputFolderName[] = "ToWeb";

/// The output folder for a chosen folder: the path with a trailing '/' and "ToWeb", without a
/// trailing '/' ("/" gives "/ToWeb").
std::string OutputFolderFor(std::string chosenFolder);

/// The name an existing output folder is moved aside to: its name with "1" appended until
/// `taken` says no file or folder has that name (ToWeb1, ToWeb11, ...).
std::string AsideFolderName(const std::string& outputFolder,
                            const std::function<bool(const std::string&)>& taken);

/// Renames the existing output folder to its aside name and returns that name. The rename never
/// replaces anything that appeared meanwhile. On failure the error names both folders, so the run
/// can stop instead of writing into the old gallery.
Result<std::string> MoveOutputFolderAside(const std::string& outputFolder);

/// Whether the upload URL is usable, so the upload questions are asked: longer than 7 UTF-16 code
/// units.
bool HasUploadUrl(const std::string& url);

/// The text-table key for an upload failure code: 1 to 7 the server's errors, 911 a stop, any
/// other "GalleryUploadError".
const char* UploadFailureKey(int code);

/// After a successful upload, answered Yes: deletes the package beside the output folder (when it
/// holds more than 0 bytes) and the output folder with everything in it. Failures are ignored.
/// `galleryDir` ends in '/'.
void RemovePackageAndFolder(const std::string& galleryDir);
