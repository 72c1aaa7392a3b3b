// The upload store's files; every change happens under the site lock taken by the caller.
#include "UploadStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "FileDigest.h"
#include "FileUtils.h"
#include "HexText.h"
#include "PosixIo.h"

namespace {

// Every file of a store starts with this prefix followed by the key, and RemoveAbandoned only
// looks at names that start with it.
constexpr const char* kStemPrefix = ".gallery.";
constexpr size_t kKeyLength = 64;
// Stores named by the 64-bit keys of earlier versions are still cleaned up as abandoned.
constexpr size_t kOldKeyLength = 16;

// SHA-256 of the name token and the mark: two uploads never share a store by chance.
std::string KeyOf(const std::string& token, const PublishMark& mark) {
    // An unmarked upload's key depends on its token alone, so every unmarked upload of one token
    // shares a store; the name file's contents tell them apart.
    if (mark.empty()) return Sha256OfText(token);
    return Sha256OfText(token + "\n" + mark.publishId + "\n" + mark.digest);
}

// Reads the file whole, or gives no value when it is missing, is a symlink, is not a regular file
// or is over 64 KiB; identity and mtime come from the descriptor that was read, not from a second
// lookup of the path.
std::optional<std::string> ReadSmall(const std::string& path, FileIdentity* identity,
                                     time_t* modified) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 64 * 1024)
        return std::nullopt;
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    // A read error or early end of file leaves only the bytes read so far, rather than trailing
    // zero bytes.
    text.resize(done);
    if (identity) *identity = FileIdentity{st.st_dev, st.st_ino};
    if (modified) *modified = st.st_mtime;
    return text;
}

// Uses lstat, so a symlink at the path gives the link's own identity; a missing path gives no
// value.
std::optional<FileIdentity> IdentityAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

// The key at the start of `text` (after ".gallery."), or an empty view.
std::string_view KeyAtStart(std::string_view text) {
    // The 64-digit form is tried first, so a current key is never taken for an old one; for an old
    // name such as 16 hex digits then ".dat", the first 64 characters include the dot and fail,
    // and the 16-digit test matches.
    for (const size_t length : {kKeyLength, kOldKeyLength}) {
        const std::string_view key = text.substr(0, length);
        const std::string_view rest = text.substr(key.size());
        // The key must be followed by the end of the name or a dot, so a longer run of hex digits
        // is not cut short into a key.
        if (IsLowerHex(key, length) && (rest.empty() || rest.front() == '.')) return key;
    }
    return {};
}

// kAlreadyExists unless the `size` bytes at `offset` of the open file are `data`.
Status CompareStored(int fd, uint64_t offset, const char* data, size_t size,
                     const std::string& path) {
    // Compares in 64 KiB pieces through pread, which leaves the descriptor's position alone.
    char held[64 * 1024];
    for (size_t done = 0; done < size;) {
        const size_t want = std::min(size - done, sizeof held);
        const ssize_t got = ::pread(fd, held, want, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return SystemError(path, "cannot read");
        // Zero bytes read before `size` means the file now ends before the range that was measured
        // as stored.
        if (got == 0) return MakeError(ErrorCode::kAlreadyExists, path + ": cut back meanwhile");
        if (std::memcmp(held, data + done, static_cast<size_t>(got)) != 0) {
            return MakeError(ErrorCode::kAlreadyExists,
                             path + ": the bytes stored from " + std::to_string(offset + done) +
                                 " on are not the bytes of this body");
        }
        done += static_cast<size_t>(got);
    }
    return OkStatus();
}

}  // namespace

std::optional<uint64_t> ParseSize(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The limit is the largest int64_t, so any accepted size still fits a signed file offset.
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t size = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Checks before multiplying. If size is already 922337203685477580 and the digit is 8,
        // then (kMax - 8) / 10 is 922337203685477579, which is smaller, so the text is rejected
        // instead of going past the limit.
        if (size > (kMax - digit) / 10) return std::nullopt;
        size = size * 10 + digit;
    }
    return size;
}

FileIdentity IdentityOf(int fd) {
    struct stat st {};
    // A failed fstat gives the all-zero identity.
    if (::fstat(fd, &st) != 0) return {};
    return FileIdentity{st.st_dev, st.st_ino};
}

// The KeyOf call reads m_token and m_mark after they have been moved in, which works because
// m_stem is declared after them.
CUploadStore::CUploadStore(std::string folder, std::string nameToken, PublishMark mark)
    : m_folder(std::move(folder)),
      m_token(std::move(nameToken)),
      m_mark(std::move(mark)),
      m_stem(kStemPrefix + KeyOf(m_token, m_mark)) {}

std::optional<StoredUpload> CUploadStore::ReadParam() const {
    StoredUpload stored;
    const std::optional<std::string> text = ReadSmall(ParamPath(), &stored.identity, nullptr);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    // Lines that are missing leave their fields empty. An unmarked name file has no mark lines, so
    // its mark compares equal to an empty mark in Holds.
    std::getline(lines, stored.nameToken);
    std::getline(lines, stored.sizeText);
    std::getline(lines, stored.mark.publishId);
    std::getline(lines, stored.mark.digest);
    return stored;
}

Status CUploadStore::Start(const std::string& sizeText) {
    // The data and record are removed before the name file is written, so if this fails part-way,
    // no name file for the new size ever sits beside old bytes.
    if (::unlink(DataPath().c_str()) != 0 && errno != ENOENT)
        return SystemError(DataPath(), "cannot delete");
    if (::unlink(RecordPath().c_str()) != 0 && errno != ENOENT)
        return SystemError(RecordPath(), "cannot delete");
    std::string text = m_token + "\n" + sizeText;
    if (!m_mark.empty()) text += "\n" + m_mark.publishId + "\n" + m_mark.digest;
    return WriteFileAtomically(ParamPath(), text, 0644);
}

uint64_t CUploadStore::DataSize() const {
    struct stat st {};
    if (::lstat(DataPath().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}

Status CUploadStore::Append(const StoredUpload& owner, uint64_t offset, const char* data,
                            size_t size) {
    const std::optional<StoredUpload> now = ReadParam();
    // The name file must still be the same file with the same declared size as when the caller
    // read it; a Start by another request in the meantime makes the stale owner fail here.
    if (!Holds(now) || now->identity != owner.identity || now->sizeText != owner.sizeText) {
        return MakeError(ErrorCode::kAlreadyExists,
                         ParamPath() + ": another upload took this store");
    }
    const std::string path = DataPath();
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return SystemError(path, "cannot open for appending");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return SystemError(path, "cannot read its size");
    const uint64_t held = static_cast<uint64_t>(st.st_size);
    // A body that begins past the stored end would leave a hole, so it is refused.
    if (held < offset) {
        return MakeError(ErrorCode::kAlreadyExists,
                         path + ": holds " + std::to_string(held) + " bytes, fewer than the " +
                             std::to_string(offset) + " this body continues");
    }
    // Bytes stored already are passed over only when they are the very bytes this body brings:
    // a client that sends no package digest is known by name and size alone, and the body of
    // another package of that name and size must never continue this one.
    const size_t stored = static_cast<size_t>(std::min<uint64_t>(held - offset, size));
    // For example, with 1000 bytes held, offset 800 and size 500, the first 200 bytes are compared
    // with bytes 800 to 999, and the remaining 300 are appended at 1000. O_APPEND places them at
    // the end.
    RETURN_IF_ERROR(CompareStored(fd.get(), offset, data, stored, path));
    if (stored == size) return OkStatus();
    // After a failed write the bytes before it are still this upload's, ready for a resumption.
    RETURN_IF_ERROR(WriteAll(fd.get(), data + stored, size - stored, path));
    // Errors that close reports are treated as a failed write, so a body is not taken as stored
    // when it is not.
    if (::close(fd.release()) != 0) return SystemError(path, "write failed");
    return OkStatus();
}

void CUploadStore::TakeBack(const StoredUpload& owner, uint64_t offset) {
    const std::optional<StoredUpload> now = ReadParam();
    // Only the name file's identity is checked, not the size text. A missing data file is not
    // created, and a failed truncate is ignored.
    if (!Holds(now) || now->identity != owner.identity) return;
    UniqueFd fd(::open(DataPath().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd) (void)::ftruncate(fd.get(), static_cast<off_t>(offset));
}

Result<UniqueFd> CUploadStore::OpenData() const {
    UniqueFd fd(::open(DataPath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return SystemError(DataPath(), "cannot open");
    return fd;
}

void CUploadStore::Clear(const StoredUpload& owner, const FileIdentity& data) {
    const std::optional<StoredUpload> now = ReadParam();
    // Each file is removed only while it is still the file the caller saw: the name file by its
    // read identity, and the data file by its lstat identity, which gives no value when the file
    // is gone.
    if (now && now->identity == owner.identity) ::unlink(ParamPath().c_str());
    if (IdentityAt(DataPath()) == std::optional<FileIdentity>(data)) ::unlink(DataPath().c_str());
}

Status CUploadStore::WriteRecord(const InstallRecord& record) {
    // Each field takes one line, in the order ReadRecord reads them back.
    const std::string text = record.nameToken + "\n" + std::to_string(record.size) + "\n" +
                             record.command + "\n" + record.folder + "\n" +
                             std::to_string(record.folderIdentity.device) + "\n" +
                             std::to_string(record.folderIdentity.inode);
    return WriteFileAtomically(RecordPath(), text, 0644);
}

std::optional<InstallRecord> CUploadStore::ReadRecord() const {
    InstallRecord record;
    // The time the record was written is the record file's mtime, which RemoveAbandoned also
    // compares against kRepeatWindowSeconds.
    const std::optional<std::string> text = ReadSmall(RecordPath(), nullptr, &record.written);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string size;
    std::string device;
    std::string inode;
    // A record that is cut short or has a field that is not a number gives no value, rather than a
    // partly filled record.
    if (!std::getline(lines, record.nameToken) || !std::getline(lines, size) ||
        !std::getline(lines, record.command) || !std::getline(lines, record.folder) ||
        !std::getline(lines, device) || !std::getline(lines, inode)) {
        return std::nullopt;
    }
    const std::optional<uint64_t> parsedSize = ParseSize(size);
    const std::optional<uint64_t> parsedDevice = ParseSize(device);
    const std::optional<uint64_t> parsedInode = ParseSize(inode);
    if (!parsedSize || !parsedDevice || !parsedInode) return std::nullopt;
    record.size = *parsedSize;
    record.folderIdentity =
        FileIdentity{static_cast<dev_t>(*parsedDevice), static_cast<ino_t>(*parsedInode)};
    return record;
}

void CUploadStore::RemoveAbandoned(const std::string& folder, time_t now) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const int fd = ::dirfd(dir.get());
    // A store counts as changed when either its name file or its data file changed, so appending
    // to the data keeps a store alive even when its name file is old.
    std::map<std::string, time_t> latest;  // key -> newest change of its name and data files
    std::string prefix = kStemPrefix;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::string_view key = KeyAtStart(rest);
        const std::string_view suffix = rest.substr(key.size());
        struct stat st {};
        // Entries whose names carry no key are skipped. Symlinks are timed by their own mtime,
        // because they are not followed.
        if (key.empty() || ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (suffix == ".done") {
            // A record outlives its window on its own age, whether or not its store is kept.
            if (now - st.st_mtime > kRepeatWindowSeconds) ::unlinkat(fd, entry->d_name, 0);
        } else if (suffix.empty() || suffix == ".dat") {
            time_t& newest = latest[std::string(key)];
            newest = std::max(newest, st.st_mtime);
        }
    }
    for (const auto& [key, changed] : latest) {
        if (now - changed <= kAbandonedStoreSeconds) continue;
        const std::string stem = prefix + key;
        // When the data file is missing or cannot be opened, the name file is still removed.
        UniqueFd data(::openat(fd, (stem + ".dat").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        // An installation holds its data locked; it deletes the store itself.
        if (data && ::flock(data.get(), LOCK_EX | LOCK_NB) != 0) continue;
        ::unlinkat(fd, stem.c_str(), 0);
        ::unlinkat(fd, (stem + ".dat").c_str(), 0);
    }
}
