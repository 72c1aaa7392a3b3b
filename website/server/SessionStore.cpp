// Session files named by half of a random token; their age is their modification time.
#include "SessionStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "FileUtils.h"
#include "HexText.h"
#include "LoginThrottle.h"
#include "PasswordHash.h"
#include "PosixIo.h"
#include "UniqueFd.h"

namespace {

// IsToken wants kTokenBytes*2 hex digits: the first kSelectorLength (32) are the file name, the
// remaining 32 the validator stored in the file.
constexpr size_t kTokenBytes = 32;
// The token's first half names the session's file, the second half is kept inside it: a listing
// of the folder (readable by other users on many hosts) gives no usable token.
constexpr size_t kSelectorLength = kTokenBytes;

bool IsToken(const std::string& text) {
    return IsLowerHex(text, kTokenBytes * 2);
}

// The password field goes in only as a digest salted by the session's own validator.
std::string SessionRecord(const std::string& validator, const std::string& email,
                          const std::string& passwordField) {
    // The hash is SHA-256 crypt with 1000 rounds, salted by the validator's first 16 characters,
    // so identical password fields give different records per session.
    return validator + "\n" + email + "\n" +
           CryptWith(passwordField, "$5$rounds=1000$" + validator.substr(0, 16));
}

}  // namespace

bool CSessionStore::IsSessionFileName(std::string_view name) {
    return IsLowerHex(name, kSelectorLength);
}

// "/srv/site/access" gives "/srv/site/sessions/"; a path without a slash gives "sessions/",
// relative to the working folder.
std::string CSessionStore::FolderFor(const std::string& accessListPath) {
    const size_t slash = accessListPath.rfind('/');
    return (slash == std::string::npos ? std::string() : accessListPath.substr(0, slash + 1)) +
           "sessions/";
}

// An existing folder is accepted, then lstat checks it: a symlink fails S_ISDIR, and it must
// belong to the effective user with no group or other bits.
Status CSessionStore::EnsurePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return MakeError(ErrorCode::kIoError, folder + ": cannot create: " + std::strerror(errno));
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        return MakeError(ErrorCode::kIoError, folder + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        return MakeError(
            ErrorCode::kPermissionDenied,
            folder +
                " must be a folder of the web server's user that no one else may read or write "
                "(chmod 700)");
    }
    return OkStatus();
}

Result<std::string> CSessionStore::Create(const std::string& email,
                                          const std::string& passwordField) {
    RETURN_IF_ERROR(EnsurePrivateFolder(m_folder));
    // Each new session clears expired sessions and legacy failure files first, so the folder does
    // not grow without end.
    RemoveExpired();
    ASSIGN_OR_RETURN(const std::string token, RandomHex(kTokenBytes));
    RETURN_IF_ERROR(WriteFileAtomically(
        m_folder + token.substr(0, kSelectorLength),
        SessionRecord(token.substr(kSelectorLength), email, passwordField), 0600));
    return token;
}

bool CSessionStore::Check(const std::string& token, const std::string& email,
                          const std::string& passwordField) const {
    if (!IsToken(token) || email.empty() || passwordField.empty()) return false;
    if (!EnsurePrivateFolder(m_folder).ok()) return false;
    UniqueFd fd(::open((m_folder + token.substr(0, kSelectorLength)).c_str(),
                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Age counts from the file's modification time; Check never rewrites the file, so a session
    // ends kSessionLifetimeSeconds after creation however often it is used.
    if (std::time(nullptr) - st.st_mtime > kSessionLifetimeSeconds) return false;
    const std::string expected = SessionRecord(token.substr(kSelectorLength), email, passwordField);
    // One extra byte is requested so that a longer file reads more than expected and fails the
    // length test.
    std::string record(expected.size() + 1, '\0');
    const ssize_t got = ::read(fd.get(), record.data(), record.size());
    if (got != static_cast<ssize_t>(expected.size())) return false;
    unsigned char difference = 0;
    // Every byte is compared and the differences ORed, so the time does not reveal where the first
    // mismatch is.
    for (size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(record[i] ^ expected[i]);
    return difference == 0;
}

void CSessionStore::RemoveExpired() const {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(m_folder.c_str()), ::closedir);
    if (!dir) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat st {};
        const std::string name = entry->d_name;
        // Only session names and legacy failure names are touched; the failure table and its lock
        // file match neither and are kept.
        const bool ours = IsSessionFileName(name) || IsLegacyLoginFailureRecordName(name);
        if (!ours || ::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (now - st.st_mtime > kSessionLifetimeSeconds)
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}
