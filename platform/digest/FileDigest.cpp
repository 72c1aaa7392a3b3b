// Reads the file in large blocks and hashes it with libcrypto's SHA-256.
#include "FileDigest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "UniqueFd.h"

namespace {

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

constexpr size_t kBlockSize = 1 << 20;

Error Unreadable(const std::string& path, const std::string& why) {
    return MakeError(ErrorCode::kIoError, path + ": cannot be read for its digest: " + why);
}

}  // namespace

Result<std::string> Sha256OfFile(const std::string& path) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0) return Unreadable(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Unreadable(path, "not a regular file");
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return MakeError(ErrorCode::kInternal, "SHA-256 is not available");
    std::vector<unsigned char> block(kBlockSize);
    for (;;) {
        const ssize_t got = ::read(file.get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Unreadable(path, std::strerror(errno));
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(got)) != 1)
            return MakeError(ErrorCode::kInternal, "SHA-256 failed");
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return MakeError(ErrorCode::kInternal, "SHA-256 failed");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}
