// crypt(3) calls for the access list; the work area is large, so it lives on the heap.
#include "PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

bool VerifyPassword(const std::string& password, const std::string& hash) {
    if (password.empty() || hash.empty()) return false;
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* result = ::crypt_r(password.c_str(), hash.c_str(), data.get());
    // A failed crypt gives a token beginning with '*' that never equals its setting.
    if (result == nullptr || result[0] == '*') return false;
    const size_t length = std::strlen(result);
    if (length != hash.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < length; ++i) difference |= static_cast<unsigned char>(result[i] ^ hash[i]);
    return difference == 0;
}

Result<std::string> HashPassword(const std::string& password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (::crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt) == nullptr) {
        return MakeError(ErrorCode::kInternal, "crypt_gensalt: no SHA-512 salt: " + std::string(std::strerror(errno)));
    }
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* result = ::crypt_r(password.c_str(), salt, data.get());
    if (result == nullptr || result[0] == '*') {
        return MakeError(ErrorCode::kInternal, "crypt: cannot hash with SHA-512");
    }
    return std::string(result);
}
