// avformat_open_input with a local-file-only protocol list and an interrupt deadline.
#include "FormatContext.h"

#include "AvLibraries.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>


namespace media_detail {

namespace {

// The deadline lives in the context's `opaque` slot's target for as long as the context is open.
int InterruptAtDeadline(void* opaque) {
    const auto* deadline = static_cast<const std::chrono::steady_clock::time_point*>(opaque);
    return std::chrono::steady_clock::now() > *deadline ? 1 : 0;
}

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}

// One deadline per thread: the opened context points at it.
thread_local std::chrono::steady_clock::time_point t_deadline;

// True when the headers already tell every stream's kind and length and every video frame size.
bool HeadersTellEnough(const AVFormatContext& context) {
    if (context.nb_streams == 0) return false;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_UNKNOWN) return false;
        if (stream.duration == AV_NOPTS_VALUE || stream.duration <= 0) return false;
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            (stream.codecpar->width <= 0 || stream.codecpar->height <= 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void FormatContextDeleter::operator()(AVFormatContext* context) const {
    Av().avformat_close_input(&context);
}

Result<FormatContextPtr> OpenClip(const std::string& path,
                                  std::chrono::steady_clock::time_point deadline,
                                  bool probeStreams) {
    // Opening a pipe would wait for a writer, beyond the reach of the deadline: only regular files
    // are read.
    std::string loadError;
    if (!LoadAvLibraries(loadError))
        return MakeError(ErrorCode::kUnavailable, path + ": " + loadError);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return MakeError(ErrorCode::kInvalidArgument, path + ": not a regular file");
    t_deadline = deadline;
    AVFormatContext* context = Av().avformat_alloc_context();
    if (!context) return MakeError(ErrorCode::kInternal, path + ": out of memory");
    context->interrupt_callback.callback = InterruptAtDeadline;
    context->interrupt_callback.opaque = &t_deadline;
    AVDictionary* options = nullptr;
    Av().av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + path;
    int result = Av().avformat_open_input(&context, url.c_str(), nullptr, &options);
    Av().av_dict_free(&options);
    if (result < 0)
        return MakeError(ErrorCode::kNotFound,
                         path + ": cannot open the clip (" + AvErrorText(result) + ")");
    FormatContextPtr opened(context);
    // Probing decodes the first frames of every stream, which takes longer than the rest of the
    // reading for a large clip.
    if (!probeStreams && HeadersTellEnough(*context)) return opened;
    result = Av().avformat_find_stream_info(context, nullptr);
    if (result < 0) {
        return MakeError(ErrorCode::kDataLoss,
                         path + ": cannot read the clip's streams (" + AvErrorText(result) + ")");
    }
    return opened;
}

}  // namespace media_detail
