// Writes the gallery package that the upload sends.
#include "GalleryPackage.h"

#include <unistd.h>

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

Result<int64_t> WriteGalleryPackage(const std::string& galleryDir, const std::string& packagePath) {
    if (GetFileSize64(packagePath) > 0) ::unlink(packagePath.c_str());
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
