// dlopen of libcurl's soname, dlsym of each function, and its global initialisation.
#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace http_detail {

namespace {

// The soname of libcurl's ABI, unchanged since 2006.
constexpr const char* kCurlLibrary = "libcurl.so.4";

CurlLibrary g_library;
std::string g_error;
bool g_loaded = false;

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function) g_error = std::string("libcurl's function ") + name + " is missing";
    return function != nullptr;
}

bool Load() {
    // The library stays loaded for the rest of the run.
    void* curl = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!curl) {
        const char* reason = ::dlerror();
        g_error = std::string("cannot load libcurl: ") + (reason ? reason : "");
        return false;
    }
    CurlLibrary& l = g_library;
    decltype(&::curl_global_init) global_init = nullptr;
    if (!(Find(curl, "curl_global_init", global_init) &&
          Find(curl, "curl_easy_init", l.easy_init) &&
          Find(curl, "curl_easy_cleanup", l.easy_cleanup) &&
          Find(curl, "curl_easy_reset", l.easy_reset) &&
          Find(curl, "curl_easy_setopt", l.easy_setopt) &&
          Find(curl, "curl_easy_perform", l.easy_perform) &&
          Find(curl, "curl_easy_getinfo", l.easy_getinfo) &&
          Find(curl, "curl_easy_strerror", l.easy_strerror) &&
          Find(curl, "curl_slist_append", l.slist_append) &&
          Find(curl, "curl_slist_free_all", l.slist_free_all) && Find(curl, "curl_url", l.url) &&
          Find(curl, "curl_url_cleanup", l.url_cleanup) &&
          Find(curl, "curl_url_set", l.url_set) && Find(curl, "curl_url_get", l.url_get) &&
          Find(curl, "curl_free", l.free)))
        return false;
    // Not thread-safe in libcurl itself: done once, here, before any handle exists.
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        g_error = "libcurl cannot be initialised";
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* LoadCurl(std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] { g_loaded = Load(); });
    if (!g_loaded) {
        error = g_error;
        return nullptr;
    }
    return &g_library;
}

const CurlLibrary& Curl() {
    return g_library;
}

}  // namespace http_detail
