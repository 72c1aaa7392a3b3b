// Decode packets of the best video stream until the first frame comes out, then convert it.
#include "FirstFrame.h"

#include "private/AvLibraries.h"
#include "private/FormatContext.h"

#include <optional>
#include <vector>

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
    void operator()(AVFrame* frame) const { Av().av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { Av().av_packet_free(&packet); }
};
struct ScalerDeleter {
    void operator()(SwsContext* context) const { Av().sws_freeContext(context); }
};

Result<ClipFrame> ToBitmapRows(const std::string& path, const AVFrame& frame) {
    const int width = frame.width;
    const int height = frame.height;
    if (width <= 0 || height <= 0)
        return MakeError(ErrorCode::kDataLoss, path + ": the first frame has no size");
    std::unique_ptr<SwsContext, ScalerDeleter> scaler(
        Av().sws_getContext(width, height, static_cast<AVPixelFormat>(frame.format), width,
                            height, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr));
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
    Av().sws_scale(scaler.get(), frame.data, frame.linesize, 0, height, planes, strides);
    return result;
}

}  // namespace

namespace {

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// Pictures a decoder may hold back to put them in the order they are shown: at most 16 in H.264
// and HEVC, fewer in the other codecs.
constexpr size_t kReorderWindow = 16;

struct OpenedVideo {
    media_detail::FormatContextPtr format;
    CodecContextPtr codec;
    int streamIndex = -1;
};

Result<OpenedVideo> OpenVideo(const std::string& path,
                              std::chrono::steady_clock::time_point deadline) {
    OpenedVideo video;
    ASSIGN_OR_RETURN(video.format, media_detail::OpenClip(path, deadline, false));
    const AVCodec* decoder = nullptr;
    video.streamIndex =
        Av().av_find_best_stream(video.format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (video.streamIndex < 0 || !decoder)
        return MakeError(ErrorCode::kNotFound, path + ": no video stream with a decoder");
    video.codec.reset(Av().avcodec_alloc_context3(decoder));
    if (!video.codec ||
        Av().avcodec_parameters_to_context(
            video.codec.get(), video.format->streams[video.streamIndex]->codecpar) < 0) {
        return MakeError(ErrorCode::kInternal, path + ": cannot set up the decoder");
    }
    video.codec->thread_count = 1;  // frame threads would hold the first frame back
    if (Av().avcodec_open2(video.codec.get(), decoder, nullptr) < 0)
        return MakeError(ErrorCode::kDataLoss, path + ": cannot open the video decoder");
    return video;
}

// The first packets of the video stream: the first and those within the reorder window after it
// (fewer when the clip ends sooner).
std::vector<PacketPtr> ReadAhead(OpenedVideo& video,
                                 std::chrono::steady_clock::time_point deadline) {
    std::vector<PacketPtr> packets;
    while (packets.size() <= kReorderWindow && std::chrono::steady_clock::now() <= deadline) {
        PacketPtr packet(Av().av_packet_alloc());
        if (!packet || Av().av_read_frame(video.format.get(), packet.get()) < 0) break;
        if (packet->stream_index == video.streamIndex) packets.push_back(std::move(packet));
    }
    return packets;
}

// True when the first packet is a key frame shown before every packet after it within the reorder
// window: then its picture is the clip's first, and decoding it alone gives it.
bool FirstPacketShownFirst(const std::vector<PacketPtr>& packets) {
    // A packet before the start of the clip's edit list is decoded but never shown.
    if (packets.empty() || !(packets.front()->flags & AV_PKT_FLAG_KEY) ||
        (packets.front()->flags & AV_PKT_FLAG_DISCARD)) {
        return false;
    }
    const int64_t first = packets.front()->pts;
    if (first == AV_NOPTS_VALUE) return false;
    for (size_t i = 1; i < packets.size(); ++i) {
        if (packets[i]->pts == AV_NOPTS_VALUE || packets[i]->pts <= first) return false;
    }
    return true;
}

// The first packet decoded alone, when it gives a whole progressive frame (a field of an
// interlaced clip may need the packet after it).
std::optional<Result<ClipFrame>> DecodeFirstPacketAlone(const std::string& path, OpenedVideo& video,
                                                        const AVPacket& packet) {
    std::unique_ptr<AVFrame, FrameDeleter> frame(Av().av_frame_alloc());
    if (!frame) return std::nullopt;
    if (Av().avcodec_send_packet(video.codec.get(), &packet) < 0) return std::nullopt;
    Av().avcodec_send_packet(video.codec.get(), nullptr);
    if (Av().avcodec_receive_frame(video.codec.get(), frame.get()) != 0 ||
        frame->interlaced_frame) {
        return std::nullopt;
    }
    return ToBitmapRows(path, *frame);
}

// Packets in decoding order (first those read ahead) until the decoder shows its first frame.
Result<ClipFrame> DecodeInOrder(const std::string& path, OpenedVideo& video,
                                std::vector<PacketPtr> readAhead,
                                std::chrono::steady_clock::time_point deadline) {
    PacketPtr packet(Av().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(Av().av_frame_alloc());
    if (!packet || !frame) return MakeError(ErrorCode::kInternal, path + ": out of memory");
    AVCodecContext* codec = video.codec.get();
    size_t nextReadAhead = 0;
    bool draining = false;
    while (std::chrono::steady_clock::now() <= deadline) {
        if (!draining) {
            int sent = 0;
            if (nextReadAhead < readAhead.size()) {
                sent = Av().avcodec_send_packet(codec, readAhead[nextReadAhead++].get());
            } else if (Av().av_read_frame(video.format.get(), packet.get()) < 0) {
                draining = true;
                Av().avcodec_send_packet(codec, nullptr);  // flush what the decoder holds
            } else {
                const bool ours = packet->stream_index == video.streamIndex;
                sent = ours ? Av().avcodec_send_packet(codec, packet.get()) : 0;
                Av().av_packet_unref(packet.get());
            }
            if (sent < 0 && sent != AVERROR(EAGAIN)) continue;  // a damaged packet: try the next
        }
        const int received = Av().avcodec_receive_frame(codec, frame.get());
        if (received == 0) return ToBitmapRows(path, *frame);
        if (received == AVERROR_EOF || (draining && received != AVERROR(EAGAIN))) break;
        if (draining && received == AVERROR(EAGAIN)) break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
        return MakeError(ErrorCode::kUnavailable, path + ": no frame within the time limit");
    }
    return MakeError(ErrorCode::kDataLoss, path + ": the clip yields no frame");
}

}  // namespace

Result<ClipFrame> DecodeFirstFrame(const std::string& path, std::chrono::milliseconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    ASSIGN_OR_RETURN(OpenedVideo video, OpenVideo(path, deadline));
    std::vector<PacketPtr> readAhead = ReadAhead(video, deadline);
    // The decoder would hold the first picture back until it has seen enough pictures to be sure
    // none comes before it; where the packets' times already say so, the first is decoded alone.
    if (!FirstPacketShownFirst(readAhead))
        return DecodeInOrder(path, video, std::move(readAhead), deadline);
    std::optional<Result<ClipFrame>> alone =
        DecodeFirstPacketAlone(path, video, *readAhead.front());
    if (alone) return std::move(*alone);
    // Not a whole frame: start again, reading in order.
    ASSIGN_OR_RETURN(video, OpenVideo(path, deadline));
    return DecodeInOrder(path, video, {}, deadline);
}
