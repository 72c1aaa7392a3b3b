// Password hashes of the access list, through crypt(3) of libxcrypt.
#pragma once

#include <string>

#include "Result.h"

/// True when `password` hashes to `hash` (any method crypt(3) knows: "$6$", "$5$", "$y$", ...).
/// An empty password, an empty hash or a hash crypt(3) cannot read never matches.
bool VerifyPassword(const std::string& password, const std::string& hash);

/// A SHA-512 crypt hash ("$6$...") of `password` with a fresh random salt, the form that
/// `openssl passwd -6` and `mkpasswd -m sha-512` write too.
Result<std::string> HashPassword(const std::string& password);
