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

using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

Result<DigestContext> StartSha256() {
    DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return MakeError(ErrorCode::kInternal, "SHA-256 is not available");
    return context;
}

Result<std::string> FinishSha256(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1)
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

}  // namespace

Result<std::string> Sha256OfFile(const std::string& path) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return Unreadable(path, std::strerror(errno));
    return Sha256OfOpenFile(file.get(), path);
}

Result<std::string> Sha256OfOpenFile(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Unreadable(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Unreadable(path, "not a regular file");
    ASSIGN_OR_RETURN(DigestContext context, StartSha256());
    std::vector<unsigned char> block(kBlockSize);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, block.data(), block.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Unreadable(path, std::strerror(errno));
        if (got == 0) break;
        offset += got;
        if (EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(got)) != 1)
            return MakeError(ErrorCode::kInternal, "SHA-256 failed");
    }
    return FinishSha256(context.get());
}

std::string Sha256OfText(std::string_view bytes) {
    Result<DigestContext> context = StartSha256();
    if (!context.ok() || EVP_DigestUpdate(context.value().get(), bytes.data(), bytes.size()) != 1)
        return std::string();
    return FinishSha256(context.value().get()).value_or(std::string());
}
