// Publish-run rules on paths and codes.
#include "PublishRules.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

#include "FileUtils.h"
#include "GalleryPackage.h"
#include "Utf16.h"

// The argument is taken by value because AddTrailingBackslash changes it in place before
// kOutputFolderName is appended.
std::string OutputFolderFor(std::string chosenFolder) {
    AddTrailingBackslash(chosenFolder);
    return chosenFolder + kOutputFolderName;
}

// The first candidate already has one "1", so the output folder's own name is never returned. For
// example, /p/ToWeb with ToWeb1 taken gives /p/ToWeb11.
std::string AsideFolderName(const std::string& outputFolder,
                            const std::function<bool(const std::string&)>& taken) {
    std::string name = outputFolder + "1";
    while (taken(name)) name += "1";
    return name;
}

Result<std::string> MoveOutputFolderAside(const std::string& outputFolder) {
    // Any path for which GetPathKind reports a kind above 0 counts as taken, whether it is a file
    // or a folder.
    const std::string aside = AsideFolderName(
        outputFolder, [](const std::string& path) { return GetPathKind(path) > 0; });
    // RENAME_NOREPLACE: a folder made under that name since the look above is not replaced.
    if (::renameat2(AT_FDCWD, outputFolder.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) !=
        0) {
        // errno is saved at once, since building the message strings below may change it before
        // strerror reads it.
        const int error = errno;
        return MakeError(ErrorCode::kIoError,
                         "The folder " + outputFolder + " could not be renamed to " + aside + ": " +
                             std::strerror(error) + ". The gallery was not built.");
    }
    return aside;
}

bool HasUploadUrl(const std::string& url) {
    return Utf8ToUtf16(url).size() > 7;
}

bool OffersExistingGallery(const std::string& url, bool unfinished) {
    return HasUploadUrl(url) && !unfinished;
}

// Trailing slashes are stripped first, then the path is cut at the last slash:
// "/home/u/pics/ToWeb/" gives "/home/u/pics", "/ToWeb/" gives "/", and an empty path or one with
// no slash gives homeFolder.
std::string FolderChooserStart(const std::string& lastGalleryDir, const std::string& homeFolder) {
    std::string folder = lastGalleryDir;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return homeFolder;
    return slash == 0 ? "/" : folder.substr(0, slash);
}

// For example, 12 failures give the heading "These 12 items could not be made:", the first 10
// reasons, and "... and 2 more.".
std::string WithFailedItems(const std::string& text, const std::vector<std::string>& failures) {
    if (failures.empty()) return text;
    std::string result = text;
    if (!result.empty()) result += "\n\n";
    result += failures.size() == 1
                  ? "This item could not be made:"
                  : "These " + std::to_string(failures.size()) + " items could not be made:";
    const size_t listed = std::min(failures.size(), kMaxListedFailures);
    for (size_t i = 0; i < listed; ++i) result += "\n" + failures[i];
    if (failures.size() > listed) {
        result += "\n... and " + std::to_string(failures.size() - listed) + " more.";
    }
    return result;
}

std::string UploadFailureText(const std::string& keyText, int code, const std::string& reason) {
    // The reason is added only for code 0 with a non-empty reason; a coded failure's key text
    // already says what went wrong.
    if (code != 0 || reason.empty()) return keyText;
    return keyText + "\n\n" + reason;
}

// Codes 1 to 7 and 911 each have their own key; 0, negative codes and every other value share
// "GalleryUploadError".
const char* UploadFailureKey(int code) {
    switch (code) {
        case 1:
            return "ERR_ACCESS_DENY";
        case 2:
            return "ERR_CANT_OPEN_TARGET";
        case 3:
            return "ERR_NOT_UPLOADED";
        case 4:
            return "ERR_UNKNOWN_COMMAND";
        case 5:
            return "ERR_CANT_OPEN_CONFIG";
        case 6:
            return "ERR_CANT_OPEN_ACCESS";
        case 7:
            return "ERR_CANT_CREATE_INDEX";
        case 911:
            return "ERR_USER_ABORT";
        default:
            return "GalleryUploadError";
    }
}

// If the package path cannot be worked out, or its size is not above 0, only the folder is
// deleted. The folder is deleted in every case, after the package.
void RemovePackageAndFolder(const std::string& galleryDir) {
    const Result<std::string> package = GalleryPackagePath(galleryDir);
    if (package.ok() && GetFileSize64(package.value()) > 0) {
        std::remove(package.value().c_str());
    }
    DeleteFolderTree(galleryDir);
}
