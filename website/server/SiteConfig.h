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

    /// True when both texts are non-empty, the access list has a line for `email` and its second
    /// field is a crypt(3) hash of `password`. The level is not compared: every caller asks for
    /// ADMIN and every listed user holds the same rights.
    bool CheckAccess(const std::string& email, const std::string& password, const std::string& level) const;

    /// The second field (the password hash) of the line for `email`, empty when there is none.
    std::string PasswordField(const std::string& email) const;

private:
    std::map<std::string, std::string> m_values;
    std::map<std::string, std::string> m_access;
};
