// Passwords of the access list: crypt(3) hashes through libxcrypt, or plain text.
#pragma once

#include <string>

#include "Result.h"

/// True when `field` is a crypt(3) hash that libxcrypt can check: it begins with "$" and crypt
/// recognises its method ("$6$", "$5$", "$y$", "$2b$", ...).
bool IsCryptHash(const std::string& field);

/// True when `password` hashes to `hash` (any method crypt(3) knows). An empty password, a
/// password holding a NUL byte, an empty hash or a hash crypt(3) cannot read never matches.
bool VerifyPassword(const std::string& password, const std::string& hash);

/// True when both texts are equal; the time taken depends on their lengths only.
bool ConstantTimeEquals(const std::string& a, const std::string& b);

/// crypt(3) of `text` with `setting` (such as "$5$rounds=1000$SALT"); empty when crypt fails or
/// `text` holds a NUL byte.
std::string CryptWith(const std::string& text, const std::string& setting);

/// A SHA-512 crypt hash ("$6$...") of `password` with a fresh random salt, the form that
/// `openssl passwd -6` and `mkpasswd -m sha-512` write too.
Result<std::string> HashPassword(const std::string& password);

/// A SHA-512 hash of a random password with the default rounds: checking a password against it
/// costs what checking against a shipped hash costs.
inline constexpr const char* kReferenceHash =
    "$6$rEfErEnCeSaLt16x$SKj.PFpPJuqfAny3fUrhuKWdwaQnkFWZVfq5XCM65hdjr0LaB0BeqO0/"
    "HO2wUkRbJrqka1Rp0rpoE7soo8JZR0";
