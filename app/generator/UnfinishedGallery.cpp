// The unfinished-gallery marker: written and flushed before a build, removed after it.
#include "UnfinishedGallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Only whether the marker exists is ever checked; this text is for a person who opens it.
constexpr char kMarkerText[] =
    "The gallery folder beside this file was not finished; it is built anew, never uploaded.\n";

// Joins the marker path, the failed step and the system text for `error` into one I/O error.
Error MarkerError(const std::string& path, const char* what, int error) {
    return MakeError(ErrorCode::kIoError, path + ": " + what + ": " + std::strerror(error));
}

}  // namespace

std::string UnfinishedMarkerPath(const std::string& galleryDir) {
    std::string path = galleryDir;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Trailing slashes go, but a lone "/" stays, so "/pics/ToWeb//" gives
    // "/pics/ToWeb.unfinished".
    return path + ".unfinished";
}

Status MarkGalleryUnfinished(const std::string& galleryDir) {
    const std::string path = UnfinishedMarkerPath(galleryDir);
    constexpr char kWhat[] = "the mark of an unfinished gallery cannot be written";
    // O_TRUNC empties a marker left by an earlier run; O_NOFOLLOW makes the open fail on a
    // symbolic link.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return MarkerError(path, kWhat, errno);
    // sizeof counts the terminating zero, which is not written.
    const ssize_t length = sizeof(kMarkerText) - 1;
    // Flushed, so that a gallery cut off by a crash of the whole system is still known.
    const bool written = ::write(fd, kMarkerText, length) == length && ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (!written) return MarkerError(path, kWhat, error);
    return OkStatus();
}

Status MarkGalleryFinished(const std::string& galleryDir) {
    const std::string path = UnfinishedMarkerPath(galleryDir);
    // A marker already gone (ENOENT) is success, so a second call is harmless.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return MarkerError(path, "the mark of an unfinished gallery cannot be removed", errno);
    }
    return OkStatus();
}

bool IsGalleryUnfinished(const std::string& galleryDir) {
    struct stat st {};
    return ::lstat(UnfinishedMarkerPath(galleryDir).c_str(), &st) == 0;
}
