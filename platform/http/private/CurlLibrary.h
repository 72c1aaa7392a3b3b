// libcurl, loaded when the first URL is read or the first request made; not for use outside this
// folder.
#pragma once

#include <curl/curl.h>

#include <string>

namespace http_detail {

/// The functions of libcurl that the HTTP client and the URL reader call. libcurl brings two dozen
/// libraries with it (TLS, Kerberos, LDAP, SSH, ...), whose loading and relocation would cost every
/// program start; loaded on first use, only a run that goes to the network pays, once, on the
/// thread that makes the request.
struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;
};

/// libcurl, loaded and globally initialised on the first call (from any thread); null when it
/// cannot be loaded, with the reason in `error`.
const CurlLibrary* LoadCurl(std::string& error);

/// libcurl once LoadCurl has loaded it.
const CurlLibrary& Curl();

}  // namespace http_detail
