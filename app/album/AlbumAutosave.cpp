// The autosave album: start-up load that keeps an unreadable file, and the silent saves.
#include "AlbumAutosave.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// Enough free names for any folder a person keeps; the loop must end.
constexpr int kMaxAsideAttempts = 1000;

// Renames `path` to the first free name of path.bad, path.bad1, path.bad2, ...; never replaces a
// file that is already there.
Result<std::string> MoveAside(const std::string& path) {
    for (int attempt = 0; attempt < kMaxAsideAttempts; ++attempt) {
        std::string target = path + ".bad";
        if (attempt > 0) target += std::to_string(attempt);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return target;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            return MakeError(ErrorCode::kIoError, path + ": cannot be moved aside to " + target +
                                                      ": " + std::strerror(errno));
        }
        // A file system without the no-replace rename: look first, then rename.
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) return target;
        return MakeError(ErrorCode::kIoError, path + ": cannot be moved aside to " + target + ": " +
                                                  std::strerror(errno));
    }
    return MakeError(ErrorCode::kAlreadyExists, path + ": cannot be moved aside: no free name");
}

}  // namespace

CAlbumAutosave::CAlbumAutosave(const std::string& programFolder)
    : m_path(programFolder + kAutosaveAlbumName) {}

AutosaveStartResult CAlbumAutosave::LoadAtStart(CAlbum& album) {
    AutosaveStartResult result;
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) != 0 && errno == ENOENT) {
        result.outcome = AutosaveStartResult::Outcome::kMissing;
        return result;
    }
    Result<AlbumLoadInfo> loaded = album.LoadAlbum(m_path);
    if (loaded.ok()) {
        result.outcome = AutosaveStartResult::Outcome::kLoaded;
        result.info = loaded.value();
        return result;
    }
    result.message = loaded.error().message;
    Result<std::string> moved = MoveAside(m_path);
    if (moved.ok()) {
        result.outcome = AutosaveStartResult::Outcome::kMovedAside;
        result.movedTo = moved.value();
        return result;
    }
    result.outcome = AutosaveStartResult::Outcome::kKeptBlocked;
    result.message += "; " + moved.error().message;
    m_blocked = true;
    return result;
}

void CAlbumAutosave::Save(CAlbum& album) {
    if (m_blocked) {
        m_lastStatus = MakeError(ErrorCode::kUnavailable,
                                 m_path + ": not saved: the unreadable file is kept as it is");
        return;
    }
    m_lastStatus = album.SaveAlbum(m_path);
    if (m_lastStatus.ok()) m_failureReported = false;
}

std::optional<std::string> CAlbumAutosave::TakeFailureToReport() {
    if (m_lastStatus.ok() || m_blocked || m_failureReported) return std::nullopt;
    m_failureReported = true;
    return m_lastStatus.error().message;
}
