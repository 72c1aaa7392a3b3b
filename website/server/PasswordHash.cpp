// crypt(3) calls for the access list; the work area is large, so it lives on the heap.
#include "PasswordHash.h"

#include <crypt.h>

#include <cerrno>
#include <cstring>
#include <memory>

bool IsCryptHash(const std::string& field) {
    if (field.empty() || field[0] != '$' || field.find('\0') != std::string::npos) return false;
    const int verdict = ::crypt_checksalt(field.c_str());
    return verdict == CRYPT_SALT_OK || verdict == CRYPT_SALT_METHOD_LEGACY ||
           verdict == CRYPT_SALT_TOO_CHEAP;
}

std::string CryptWith(const std::string& text, const std::string& setting) {
    // crypt(3) reads C strings: a NUL would cut the text short and let a prefix pass.
    if (text.find('\0') != std::string::npos || setting.find('\0') != std::string::npos) return {};
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* result = ::crypt_r(text.c_str(), setting.c_str(), data.get());
    // A failed crypt gives a token beginning with '*' that never equals its setting.
    if (result == nullptr || result[0] == '*') return {};
    return result;
}

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    const size_t length = std::max(a.size(), b.size());
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

bool VerifyPassword(const std::string& password, const std::string& hash) {
    if (password.empty() || hash.empty() || password.find('\0') != std::string::npos) return false;
    const std::string result = CryptWith(password, hash);
    return !result.empty() && ConstantTimeEquals(result, hash);
}

Result<std::string> HashPassword(const std::string& password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (::crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt) == nullptr) {
        return MakeError(ErrorCode::kInternal,
                         "crypt_gensalt: no SHA-512 salt: " + std::string(std::strerror(errno)));
    }
    const std::string result = CryptWith(password, salt);
    if (result.empty()) return MakeError(ErrorCode::kInternal, "crypt: cannot hash with SHA-512");
    return result;
}
