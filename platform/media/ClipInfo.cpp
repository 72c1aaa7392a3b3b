// Frame size from the last video stream, length from that stream's duration.
#include "ClipInfo.h"

#include "private/FormatContext.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Reading stream information of a local file never takes this long unless something is wrong.
constexpr std::chrono::seconds kOpenTimeLimit{30};

}  // namespace

Result<ClipInfo> ReadClipInfo(const std::string& path) {
    ASSIGN_OR_RETURN(
        media_detail::FormatContextPtr context,
        media_detail::OpenClip(path, std::chrono::steady_clock::now() + kOpenTimeLimit, false));
    ClipInfo info;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        info.width = stream->codecpar->width;
        info.height = stream->codecpar->height;
        info.videoSeconds = 0;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 &&
            stream->time_base.den > 0) {
            info.videoSeconds = stream->duration * stream->time_base.num / stream->time_base.den;
        }
    }
    return info;
}
