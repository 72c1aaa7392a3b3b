// libcurl's functions looked up once, and its global initialisation.
#include "CurlLibrary.h"

#include "SharedLibrary.h"

namespace http_detail {

namespace {

// The soname of libcurl's ABI, unchanged since 2006.
CSharedLibrary g_curl("libcurl.so.4");
CurlLibrary g_library;

bool Bind(CSharedLibrary& curl) {
    CurlLibrary& l = g_library;
    decltype(&::curl_global_init) global_init = nullptr;
    if (!(curl.Find("curl_global_init", global_init) && curl.Find("curl_easy_init", l.easy_init) &&
          curl.Find("curl_easy_cleanup", l.easy_cleanup) &&
          curl.Find("curl_easy_reset", l.easy_reset) &&
          curl.Find("curl_easy_setopt", l.easy_setopt) &&
          curl.Find("curl_easy_perform", l.easy_perform) &&
          curl.Find("curl_easy_getinfo", l.easy_getinfo) &&
          curl.Find("curl_easy_strerror", l.easy_strerror) &&
          curl.Find("curl_slist_append", l.slist_append) &&
          curl.Find("curl_slist_free_all", l.slist_free_all) && curl.Find("curl_url", l.url) &&
          curl.Find("curl_url_cleanup", l.url_cleanup) && curl.Find("curl_url_set", l.url_set) &&
          curl.Find("curl_url_get", l.url_get) && curl.Find("curl_free", l.free)))
        return false;
    // Not thread-safe in libcurl itself: done once, here, before any handle exists.
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return curl.Fail("libcurl cannot start");
    return true;
}

}  // namespace

const CurlLibrary* LoadCurl(std::string& error) {
    return g_curl.Load(error, Bind) ? &g_library : nullptr;
}

const CurlLibrary& Curl() {
    return g_library;
}

}  // namespace http_detail
