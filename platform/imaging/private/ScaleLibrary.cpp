// dlopen of the soname of the build's libswscale, and dlsym of each function.
#include "ScaleLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace imaging_detail {

namespace {

#define ALBAVISTA_STRINGIFY_(x) #x
#define ALBAVISTA_STRINGIFY(x) ALBAVISTA_STRINGIFY_(x)
constexpr const char* kScaleLibrary =
    "libswscale.so." ALBAVISTA_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

ScaleLibrary g_library;
std::string g_error;
bool g_loaded = false;

bool Load() {
    // The library stays loaded for the rest of the run.
    void* scale = ::dlopen(kScaleLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!scale) {
        const char* reason = ::dlerror();
        g_error = std::string("cannot load libswscale: ") + (reason ? reason : "");
        return false;
    }
    g_library.sws_getCachedContext = reinterpret_cast<decltype(&::sws_getCachedContext)>(
        ::dlsym(scale, "sws_getCachedContext"));
    g_library.sws_scale = reinterpret_cast<decltype(&::sws_scale)>(::dlsym(scale, "sws_scale"));
    g_library.sws_freeContext =
        reinterpret_cast<decltype(&::sws_freeContext)>(::dlsym(scale, "sws_freeContext"));
    if (!g_library.sws_getCachedContext || !g_library.sws_scale || !g_library.sws_freeContext) {
        g_error = "libswscale lacks a function the scaler needs";
        return false;
    }
    return true;
}

}  // namespace

const ScaleLibrary* LoadScaleLibrary(std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] { g_loaded = Load(); });
    if (!g_loaded) {
        error = g_error;
        return nullptr;
    }
    return &g_library;
}

}  // namespace imaging_detail
