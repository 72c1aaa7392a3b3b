// The rules of a publish run that need no window: the output folder, moving an old one aside,
// when to ask about uploading, the texts of upload failures and the clean-up after an upload.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

/// Whether an existing output folder is offered for upload as it is: only with a usable upload
/// URL, and never when its last build did not finish (it is moved aside and built anew).
bool OffersExistingGallery(const std::string& url, bool unfinished);

/// The folder the Publish folder chooser opens on: the folder the last run published to (the
/// parent of `lastGalleryDir`, which ends in "ToWeb/"), else `homeFolder`.
std::string FolderChooserStart(const std::string& lastGalleryDir, const std::string& homeFolder);

/// `text` followed by the items the builder could not make, each with its reason: a blank line,
/// a heading line and one line per item, at most kMaxListedFailures of them and then a line with
/// how many more. `text` alone when nothing failed; without the blank line when `text` is empty.
std::string WithFailedItems(const std::string& text, const std::vector<std::string>& failures);
inline constexpr size_t kMaxListedFailures = 10;

/// The message of an upload failure: the text of its key, then, for a failure without a code of
/// its own (code 0), a blank line and `reason`, which names what went wrong.
std::string UploadFailureText(const std::string& keyText, int code, const std::string& reason);

/// The text-table key for an upload failure code: 1 to 7 the server's errors, 911 a stop, any
/// other "GalleryUploadError".
const char* UploadFailureKey(int code);

/// After a successful upload, answered Yes: deletes the package beside the output folder (when it
/// holds more than 0 bytes) and the output folder with everything in it. Failures are ignored.
/// `galleryDir` ends in '/'.
void RemovePackageAndFolder(const std::string& galleryDir);
