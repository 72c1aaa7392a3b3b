// The upload store's files; every change happens under the site lock taken by the caller.
#include "UploadStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "PosixIo.h"
#include "UniqueFd.h"

namespace {

constexpr size_t kBodyChunk = 256 * 1024;

}  // namespace

uint64_t ParseDeclaredSize(const std::string& sizeText) {
    uint64_t size = 0;
    for (const char c : sizeText) {
        if (c < '0' || c > '9') break;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (size > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::numeric_limits<uint64_t>::max();
        size = size * 10 + digit;
    }
    return size;
}

std::optional<StoredUpload> CUploadStore::ReadParam() const {
    std::ifstream in(ParamPath(), std::ios::binary);
    if (!in) return std::nullopt;
    StoredUpload stored;
    std::getline(in, stored.nameToken);
    std::getline(in, stored.sizeText);
    return stored;
}

Status CUploadStore::CreateParam(const std::string& nameToken, const std::string& sizeText) {
    if (::unlink(DataPath().c_str()) != 0 && errno != ENOENT) return SystemError(DataPath(), "cannot delete");
    const std::string path = ParamPath();
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return SystemError(path, "cannot open for writing");
    const std::string content = nameToken + "\n" + sizeText;
    RETURN_IF_ERROR(WriteAll(fd.get(), content.data(), content.size(), path));
    if (::close(fd.release()) != 0) return SystemError(path, "write failed");
    return OkStatus();
}

uint64_t CUploadStore::DataSize() const {
    struct stat st {};
    if (::stat(DataPath().c_str(), &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

Status CUploadStore::Append(int input, std::optional<uint64_t> contentLength, uint64_t limit) {
    const std::string path = DataPath();
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return SystemError(path, "cannot open for appending");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return SystemError(path, "cannot read its size");
    const uint64_t before = static_cast<uint64_t>(st.st_size);
    const uint64_t room = limit > before ? limit - before : 0;

    std::vector<char> buffer(kBodyChunk);
    uint64_t received = 0;
    uint64_t left = contentLength.value_or(std::numeric_limits<uint64_t>::max());
    Status outcome = OkStatus();
    while (left > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
        const ssize_t got = ::read(input, buffer.data(), want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the client stopped sending: keep what arrived, it can be resumed
        left -= static_cast<uint64_t>(got);
        if (received + static_cast<uint64_t>(got) > room) {
            outcome = MakeError(ErrorCode::kOutOfRange, path + ": the body is longer than the " +
                                                            std::to_string(room) + " bytes the upload still needs");
            break;
        }
        received += static_cast<uint64_t>(got);
        outcome = WriteAll(fd.get(), buffer.data(), static_cast<size_t>(got), path);
        if (!outcome.ok()) break;
    }
    if (!outcome.ok() && outcome.error().code == ErrorCode::kOutOfRange) {
        // Bytes that do not belong to this upload's position must not stay behind.
        if (::ftruncate(fd.get(), static_cast<off_t>(before)) != 0) return SystemError(path, "cannot take back");
        return outcome;
    }
    // After a failed write the bytes before it are still this upload's, ready for a resumption.
    if (!outcome.ok()) return outcome;
    if (::close(fd.release()) != 0) return SystemError(path, "write failed");
    return OkStatus();
}

void CUploadStore::Clear() {
    ::unlink(ParamPath().c_str());
    ::unlink(DataPath().c_str());
}
