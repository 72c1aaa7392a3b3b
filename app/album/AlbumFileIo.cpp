// Album files on disk: a non-blocking whole-file read and an atomic replace.
#include "AlbumFileIo.h"

#include <sys/stat.h>

#include "FileUtils.h"

Result<std::string> ReadAlbumFileBytes(const std::string& path) {
    // A file that shrank while read is parsed as far as it goes; the parser reports the shortfall.
    return ReadRegularFile(path);
}

Status WriteAlbumFileBytes(const std::string& path, const std::string& bytes) {
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return MakeError(ErrorCode::kInvalidArgument, path + ": is a folder");
        }
        if (IsReadOnlyFile(path)) {
            return MakeError(ErrorCode::kPermissionDenied, path + ": the file is read-only");
        }
        mode = st.st_mode & 07777;
    }
    return WriteFileAtomically(path, bytes, mode);
}
