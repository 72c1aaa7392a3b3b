// The parts of an absolute URL as the HTTP client uses them.
#pragma once

#include <string>

#include "Result.h"

/// An absolute URL split into the parts a request is made from.
struct HttpUrl {
    std::string scheme;  ///< lower case, as written ("http", "https", "ftp", ...)
    std::string host;    ///< an IPv6 address keeps its brackets
    std::string port;    ///< decimal; the scheme's default when the URL names none
    std::string object;  ///< path and query, at least "/"

    /// Splits `url`; fails for anything that is not an absolute URL with a host.
    static Result<HttpUrl> Parse(const std::string& url);

    /// "http", "https" or "nonsupported".
    std::string SchemeName() const;
    /// The URL of the same place with `newScheme` in place of the scheme, the port kept.
    std::string WithScheme(const std::string& newScheme) const;
};
