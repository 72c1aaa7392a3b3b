// FFmpeg's libraries of the build's versions, their functions looked up once.
#include "AvLibraries.h"

#include "SharedLibrary.h"

namespace media_detail {

namespace {

// The major versions come from the FFmpeg headers this file is compiled with. Those same headers
// declare the functions whose types the AvLibraries pointers take, so each library is asked for by
// the version its functions were typed against.
CSharedLibrary g_utility(ALBAVISTA_SONAME("libavutil", LIBAVUTIL_VERSION_MAJOR));
CSharedLibrary g_scale(ALBAVISTA_SONAME("libswscale", LIBSWSCALE_VERSION_MAJOR));
CSharedLibrary g_codec(ALBAVISTA_SONAME("libavcodec", LIBAVCODEC_VERSION_MAJOR));
CSharedLibrary g_format(ALBAVISTA_SONAME("libavformat", LIBAVFORMAT_VERSION_MAJOR));

// As a namespace-scope aggregate, every pointer starts out null and is set only by the Bind
// functions below. Av() hands this object out whether or not binding succeeded, so its pointers
// may be called only after LoadAvLibraries has returned non-null.
AvLibraries g_libraries;

bool BindUtility(CSharedLibrary& utility) {
    AvLibraries& l = g_libraries;
    // This pointer is held in a local, not in g_libraries, because it is needed for this one call
    // only, made while libavutil is being bound.
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    if (!utility.Find("av_log_set_level", av_log_set_level)) return false;
    // Failures come back as results naming the clip; the libraries' own log would only add noise.
    av_log_set_level(AV_LOG_QUIET);
    // The && chain stops at the first name Find cannot resolve and reports false, leaving the
    // later members unset.
    return utility.Find("av_frame_alloc", l.av_frame_alloc) &&
           utility.Find("av_frame_free", l.av_frame_free) &&
           utility.Find("av_dict_set", l.av_dict_set) &&
           utility.Find("av_dict_free", l.av_dict_free) &&
           utility.Find("av_strerror", l.av_strerror);
}

bool BindScale(CSharedLibrary& scale) {
    AvLibraries& l = g_libraries;
    return scale.Find("sws_getContext", l.sws_getContext) && scale.Find("sws_scale", l.sws_scale) &&
           scale.Find("sws_freeContext", l.sws_freeContext);
}

bool BindCodec(CSharedLibrary& codec) {
    AvLibraries& l = g_libraries;
    return codec.Find("avcodec_alloc_context3", l.avcodec_alloc_context3) &&
           codec.Find("avcodec_parameters_to_context", l.avcodec_parameters_to_context) &&
           codec.Find("avcodec_open2", l.avcodec_open2) &&
           codec.Find("avcodec_send_packet", l.avcodec_send_packet) &&
           codec.Find("avcodec_receive_frame", l.avcodec_receive_frame) &&
           codec.Find("avcodec_free_context", l.avcodec_free_context) &&
           codec.Find("av_packet_alloc", l.av_packet_alloc) &&
           codec.Find("av_packet_unref", l.av_packet_unref) &&
           codec.Find("av_packet_free", l.av_packet_free);
}

bool BindFormat(CSharedLibrary& format) {
    AvLibraries& l = g_libraries;
    return format.Find("avformat_alloc_context", l.avformat_alloc_context) &&
           format.Find("avformat_open_input", l.avformat_open_input) &&
           format.Find("avformat_find_stream_info", l.avformat_find_stream_info) &&
           format.Find("avformat_close_input", l.avformat_close_input) &&
           format.Find("av_find_best_stream", l.av_find_best_stream) &&
           format.Find("av_read_frame", l.av_read_frame);
}

}  // namespace

// The chain loads libavutil, libswscale, libavcodec and libavformat in that order and stops at the
// first failure. The later libraries stay untried, and `error` holds what the failing Load put
// there.
const AvLibraries* LoadAvLibraries(std::string& error) {
    // Each library after the ones it needs.
    const bool ready = g_utility.Load(error, BindUtility) && g_scale.Load(error, BindScale) &&
                       g_codec.Load(error, BindCodec) && g_format.Load(error, BindFormat);
    return ready ? &g_libraries : nullptr;
}

const AvLibraries& Av() {
    return g_libraries;
}

}  // namespace media_detail
