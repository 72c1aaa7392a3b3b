// libswscale, loaded when the first picture is scaled; not for use outside this folder.
#pragma once

#include <string>

extern "C" {
#include <libswscale/swscale.h>
}

namespace imaging_detail {

/// The functions of libswscale that the scaler calls. libswscale and libavutil bring a dozen
/// hardware libraries with them, whose loading would cost every program start; loaded on first
/// use, only a run that scales a picture pays, once.
struct ScaleLibrary {
    decltype(&::sws_getCachedContext) sws_getCachedContext;
    decltype(&::sws_scale) sws_scale;
    decltype(&::sws_freeContext) sws_freeContext;
};

/// libswscale of the version this program was built with, loaded on the first call (from any
/// thread); null when it cannot be, with the reason in `error`.
const ScaleLibrary* LoadScaleLibrary(std::string& error);

}  // namespace imaging_detail
