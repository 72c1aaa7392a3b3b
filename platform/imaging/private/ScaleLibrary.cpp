// libswscale's functions looked up once.
#include "ScaleLibrary.h"

#include "SharedLibrary.h"

namespace imaging_detail {

namespace {

// The soname carries the major version of the headers this file was built with, matching the
// pointer types in ScaleLibrary.
CSharedLibrary g_scale(ALBAVISTA_SONAME("libswscale", LIBSWSCALE_VERSION_MAJOR));
ScaleLibrary g_library;

}  // namespace

const ScaleLibrary* LoadScaleLibrary(std::string& error) {
    // Runs once; a missing function makes every later call fail too.
    const bool ready = g_scale.Load(error, [](CSharedLibrary& scale) {
        ScaleLibrary& l = g_library;
        return scale.Find("sws_getCachedContext", l.sws_getCachedContext) &&
               scale.Find("sws_scale", l.sws_scale) &&
               scale.Find("sws_freeContext", l.sws_freeContext);
    });
    return ready ? &g_library : nullptr;
}

}  // namespace imaging_detail
