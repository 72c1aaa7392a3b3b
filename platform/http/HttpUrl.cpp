// Splits URLs with libcurl's URL parser.
#include "HttpUrl.h"

#include <memory>

#include "CurlLibrary.h"

using http_detail::Curl;

namespace {

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { Curl().url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { Curl().free(text); }
};

// Copies one part into out and returns true when libcurl delivers it; when the part is absent or
// cannot be read, it returns false and leaves out as it was.
bool GetPart(CURLU* url, CURLUPart part, unsigned flags, std::string& out) {
    char* raw = nullptr;
    if (Curl().url_get(url, part, &raw, flags) != CURLUE_OK) return false;
    std::unique_ptr<char, CurlTextDeleter> text(raw);
    out = text ? text.get() : "";
    return true;
}

}  // namespace

// libcurl is loaded first because its URL parser is reached only through the loaded function
// table.
Result<HttpUrl> HttpUrl::Parse(const std::string& url) {
    std::string unavailable;
    if (!http_detail::LoadCurl(unavailable))
        return MakeError(ErrorCode::kUnavailable, "\"" + url + "\" cannot be read: " + unavailable);
    std::unique_ptr<CURLU, CurlUrlDeleter> handle(Curl().url());
    if (!handle) return MakeError(ErrorCode::kInternal, "out of memory parsing a URL");
    // CURLU_NON_SUPPORT_SCHEME lets schemes that libcurl does not handle parse too, so such a URL
    // reaches SchemeName as "nonsupported" instead of failing here.
    if (Curl().url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK) {
        return MakeError(ErrorCode::kInvalidArgument, "\"" + url + "\" is not an absolute URL");
    }
    HttpUrl parts;
    if (!GetPart(handle.get(), CURLUPART_SCHEME, 0, parts.scheme) ||
        !GetPart(handle.get(), CURLUPART_HOST, 0, parts.host) || parts.host.empty()) {
        return MakeError(ErrorCode::kInvalidArgument, "\"" + url + "\" names no host");
    }
    // CURLU_DEFAULT_PORT fills in the scheme's default, so an https URL that names no port gives
    // "443"; when no port can be reported the field stays empty.
    if (!GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, parts.port)) parts.port.clear();
    std::string query;
    if (!GetPart(handle.get(), CURLUPART_PATH, 0, parts.object) || parts.object.empty())
        parts.object = "/";
    // An absent query makes GetPart fail and adds nothing; path "/a" with query "b=1" gives the
    // object "/a?b=1".
    if (GetPart(handle.get(), CURLUPART_QUERY, 0, query)) parts.object += "?" + query;
    return parts;
}

std::string HttpUrl::SchemeName() const {
    if (scheme == "http" || scheme == "https") return scheme;
    return "nonsupported";
}

// A known port always goes into the result, so host h with port 80 rebuilt with https keeps ":80"
// after the host.
std::string HttpUrl::WithScheme(const std::string& newScheme) const {
    return newScheme + "://" + host + (port.empty() ? "" : ":" + port) + object;
}
