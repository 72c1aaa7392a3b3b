// Reads the file in large blocks and hashes it with libcrypto's SHA-256. The plain SHA-256
// functions (not the EVP interface, whose provider machinery would come along) keep u.cgi, which
// links libcrypto in statically, small.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "FileDigest.h"

#include <fcntl.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "FileUtils.h"
#include "UniqueFd.h"

namespace {

// Reads 1 MiB at a time into a buffer allocated once per file.
constexpr size_t kBlockSize = 1 << 20;

// Every open, stat and read failure maps to kIoError; a missing file is not told apart from a
// forbidden one.
Error Unreadable(const std::string& path, const std::string& why) {
    return MakeError(ErrorCode::kIoError, path + ": cannot be read for its digest: " + why);
}

// SHA256_Final writes 32 bytes, and hex encoding turns them into 64 digits.
std::string FinishSha256(SHA256_CTX& context) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_Final(digest, &context);
    return LowerHexEncode(digest, sizeof digest);
}

}  // namespace

// UniqueFd closes the descriptor on every return path. O_CLOEXEC keeps the descriptor from being
// inherited by any program started while it is open.
Result<std::string> Sha256OfFile(const std::string& path) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return Unreadable(path, std::strerror(errno));
    return Sha256OfOpenFile(file.get(), path);
}

// pread at an explicit offset leaves the descriptor's own position untouched. Reading stops at the
// first zero-length read, and EINTR retries the same offset. A descriptor that is not a regular
// file is refused before any hashing starts.
Result<std::string> Sha256OfOpenFile(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Unreadable(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Unreadable(path, "not a regular file");
    SHA256_CTX context;
    SHA256_Init(&context);
    std::vector<unsigned char> block(kBlockSize);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, block.data(), block.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Unreadable(path, std::strerror(errno));
        if (got == 0) break;
        offset += got;
        SHA256_Update(&context, block.data(), static_cast<size_t>(got));
    }
    return FinishSha256(context);
}

// Empty input gives the digest of zero bytes.
std::string Sha256OfText(std::string_view bytes) {
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, bytes.data(), bytes.size());
    return FinishSha256(context);
}
