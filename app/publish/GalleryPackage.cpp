// Writes the gallery package that the upload sends.
#include "GalleryPackage.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileUtils.h"
#include "PayloadArchiveWriter.h"

Result<std::string> GalleryPackagePath(std::string galleryDir) {
    AddTrailingBackslash(galleryDir);
    galleryDir.pop_back();
    if (galleryDir.empty() || galleryDir.back() == '/') {
        return MakeError(ErrorCode::kInvalidArgument,
                         "\"" + galleryDir + "/\" cannot be packed: it names no folder");
    }
    return galleryDir + ".pkg";
}

Status DeleteOldPackage(const std::string& packagePath) {
    if (GetFileSize64(packagePath) <= 0) return OkStatus();
    // Packing appends: an old package left in place would go out in front of the new one.
    if (::unlink(packagePath.c_str()) != 0 && errno != ENOENT) {
        return MakeError(
            ErrorCode::kIoError,
            packagePath + ": the older package cannot be deleted: " + std::strerror(errno));
    }
    return OkStatus();
}

Result<int64_t> WriteGalleryPackage(const std::string& galleryDir, const std::string& packagePath) {
    RETURN_IF_ERROR(DeleteOldPackage(packagePath));
    std::string root = galleryDir;
    AddTrailingBackslash(root);
    Status packed = PackFolder(root, "", packagePath);
    if (!packed.ok()) {
        // A package that lacks part of the gallery must not be sent, now or by a later run.
        ::unlink(packagePath.c_str());
        return packed.error();
    }
    const int64_t size = GetFileSize64(packagePath);
    if (size < 0)
        return MakeError(ErrorCode::kIoError,
                         packagePath + ": the package cannot be read after packing");
    return size;
}
