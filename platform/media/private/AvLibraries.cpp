// dlopen of the sonames of the build's FFmpeg versions, and dlsym of each function.
#include "AvLibraries.h"

#include <dlfcn.h>

#include <mutex>

namespace media_detail {

namespace {

#define ALBAVISTA_STRINGIFY_(x) #x
#define ALBAVISTA_STRINGIFY(x) ALBAVISTA_STRINGIFY_(x)
constexpr const char* kFormatLibrary =
    "libavformat.so." ALBAVISTA_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kCodecLibrary =
    "libavcodec.so." ALBAVISTA_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kUtilityLibrary =
    "libavutil.so." ALBAVISTA_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kScaleLibrary =
    "libswscale.so." ALBAVISTA_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

AvLibraries g_libraries;
std::string g_error;
bool g_loaded = false;

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function) g_error = std::string("FFmpeg's function ") + name + " is missing";
    return function != nullptr;
}

bool Load() {
    // The libraries stay loaded for the rest of the run.
    void* utility = ::dlopen(kUtilityLibrary, RTLD_NOW | RTLD_LOCAL);
    void* scale = utility ? ::dlopen(kScaleLibrary, RTLD_NOW | RTLD_LOCAL) : nullptr;
    void* codec = scale ? ::dlopen(kCodecLibrary, RTLD_NOW | RTLD_LOCAL) : nullptr;
    void* format = codec ? ::dlopen(kFormatLibrary, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!format) {
        const char* reason = ::dlerror();
        g_error = std::string("cannot load FFmpeg's libraries: ") + (reason ? reason : "");
        return false;
    }
    AvLibraries& l = g_libraries;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    if (!Find(utility, "av_log_set_level", av_log_set_level)) return false;
    // Failures come back as results naming the clip; the libraries' own log would only add noise.
    av_log_set_level(AV_LOG_QUIET);
    return Find(utility, "av_frame_alloc", l.av_frame_alloc) &&
           Find(utility, "av_frame_free", l.av_frame_free) &&
           Find(utility, "av_dict_set", l.av_dict_set) &&
           Find(utility, "av_dict_free", l.av_dict_free) &&
           Find(utility, "av_strerror", l.av_strerror) &&
           Find(scale, "sws_getContext", l.sws_getContext) &&
           Find(scale, "sws_scale", l.sws_scale) &&
           Find(scale, "sws_freeContext", l.sws_freeContext) && Find(format, "avformat_alloc_context", l.avformat_alloc_context) &&
           Find(format, "avformat_open_input", l.avformat_open_input) &&
           Find(format, "avformat_find_stream_info", l.avformat_find_stream_info) &&
           Find(format, "avformat_close_input", l.avformat_close_input) &&
           Find(format, "av_find_best_stream", l.av_find_best_stream) &&
           Find(format, "av_read_frame", l.av_read_frame) &&
           Find(codec, "avcodec_alloc_context3", l.avcodec_alloc_context3) &&
           Find(codec, "avcodec_parameters_to_context", l.avcodec_parameters_to_context) &&
           Find(codec, "avcodec_open2", l.avcodec_open2) &&
           Find(codec, "avcodec_send_packet", l.avcodec_send_packet) &&
           Find(codec, "avcodec_receive_frame", l.avcodec_receive_frame) &&
           Find(codec, "avcodec_free_context", l.avcodec_free_context) &&
           Find(codec, "av_packet_alloc", l.av_packet_alloc) &&
           Find(codec, "av_packet_unref", l.av_packet_unref) &&
           Find(codec, "av_packet_free", l.av_packet_free);
}

}  // namespace

const AvLibraries* LoadAvLibraries(std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] { g_loaded = Load(); });
    if (!g_loaded) {
        error = g_error;
        return nullptr;
    }
    return &g_libraries;
}

const AvLibraries& Av() {
    return g_libraries;
}

}  // namespace media_detail
