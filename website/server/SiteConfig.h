// The configuration file u.cfg and the access list passwd of the server program.
#pragma once

#include <map>
#include <string>

#include "Result.h"

/// Where the program finds its configuration, relative to its working folder (cgi-bin).
inline constexpr const char* kConfigPath = "../conf/u.cfg";

/// The key=value settings and the access list, read once per request.
class CSiteConfig {
public:
    /// Reads the configuration file: LF-ended lines, the key before the first "=", the value up to
    /// the second "="; no trimming; a later key wins. Fails (kNotFound) when it cannot be opened.
    [[nodiscard]] Status LoadConfig(const std::string& path);

    /// Reads the access list named by `ACCESS`: a map from the first TAB field of each line to the
    /// whole line; a later line wins. Fails (kNotFound) when it cannot be opened.
    [[nodiscard]] Status LoadAccessList();

    /// The value of `key`, empty when it is missing.
    std::string Value(const std::string& key) const;

    /// True when both texts are non-empty, the password holds no NUL byte, the access list has a
    /// line for `email`, and its second field is a crypt(3) hash of `password` or, when the field
    /// is no such hash, equals `password` exactly. Every check costs one crypt(3) of the method of
    /// the list's first hash, listed e-mail or not, so the time tells nothing about the list. The
    /// level is not compared: every caller asks for ADMIN and every listed user holds the same
    /// rights.
    bool CheckAccess(const std::string& email, const std::string& password,
                     const std::string& level) const;

    /// The second field (the password or its hash) of the line for `email`, empty when there is
    /// none.
    std::string PasswordField(const std::string& email) const;

    /// The hash that checks of plain-text fields and of unlisted e-mails are timed against: the
    /// list's first crypt(3) hash, or kReferenceHash when it has none.
    const std::string& ReferenceHash() const { return m_referenceHash; }

private:
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::string> m_access;
    std::string m_referenceHash;
};
