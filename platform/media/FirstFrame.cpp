// Decode packets of the best video stream until the first frame comes out, then convert it.
#include "FirstFrame.h"

#include "private/AvLibraries.h"
#include "private/FormatContext.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

using media_detail::Av;

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { Av().avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { Av().av_packet_free(&packet); }
};
struct ScalerDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

Result<ClipFrame> ToBitmapRows(const std::string& path, const AVFrame& frame) {
    const int width = frame.width;
    const int height = frame.height;
    if (width <= 0 || height <= 0)
        return MakeError(ErrorCode::kDataLoss, path + ": the first frame has no size");
    std::unique_ptr<SwsContext, ScalerDeleter> scaler(
        sws_getContext(width, height, static_cast<AVPixelFormat>(frame.format), width, height,
                       AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        return MakeError(ErrorCode::kDataLoss, path + ": cannot convert the frame's pixel format");
    ClipFrame result;
    result.width = width;
    result.height = height;
    const int stride = (width * 3 + 3) / 4 * 4;
    result.pixels.assign(static_cast<size_t>(stride) * height, 0);
    // A negative stride from the last row writes the rows bottom first.
    uint8_t* planes[4] = {result.pixels.data() + static_cast<size_t>(stride) * (height - 1),
                          nullptr, nullptr, nullptr};
    const int strides[4] = {-stride, 0, 0, 0};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, height, planes, strides);
    return result;
}

}  // namespace

Result<ClipFrame> DecodeFirstFrame(const std::string& path, std::chrono::milliseconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    ASSIGN_OR_RETURN(media_detail::FormatContextPtr format,
                     media_detail::OpenClip(path, deadline, false));
    const AVCodec* decoder = nullptr;
    const int streamIndex =
        Av().av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (streamIndex < 0 || !decoder)
        return MakeError(ErrorCode::kNotFound, path + ": no video stream with a decoder");
    std::unique_ptr<AVCodecContext, CodecContextDeleter> codec(
        Av().avcodec_alloc_context3(decoder));
    if (!codec || Av().avcodec_parameters_to_context(codec.get(),
                                                     format->streams[streamIndex]->codecpar) < 0) {
        return MakeError(ErrorCode::kInternal, path + ": cannot set up the decoder");
    }
    codec->thread_count = 1;  // frame threads would hold the first frame back
    if (Av().avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        return MakeError(ErrorCode::kDataLoss, path + ": cannot open the video decoder");
    }
    std::unique_ptr<AVPacket, PacketDeleter> packet(Av().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) return MakeError(ErrorCode::kInternal, path + ": out of memory");

    bool draining = false;
    while (std::chrono::steady_clock::now() <= deadline) {
        if (!draining) {
            const int read = Av().av_read_frame(format.get(), packet.get());
            if (read < 0) {
                draining = true;
                Av().avcodec_send_packet(codec.get(), nullptr);  // flush what the decoder holds
            } else {
                const bool ours = packet->stream_index == streamIndex;
                const int sent = ours ? Av().avcodec_send_packet(codec.get(), packet.get()) : 0;
                Av().av_packet_unref(packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    continue;  // a damaged packet: try the next
            }
        }
        const int received = Av().avcodec_receive_frame(codec.get(), frame.get());
        if (received == 0) return ToBitmapRows(path, *frame);
        if (received == AVERROR_EOF || (draining && received != AVERROR(EAGAIN))) break;
        if (draining && received == AVERROR(EAGAIN)) break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
        return MakeError(ErrorCode::kUnavailable, path + ": no frame within the time limit");
    }
    return MakeError(ErrorCode::kDataLoss, path + ": the clip yields no frame");
}
