// TurboJPEG behind CJpegCodec for encoding and turns (decoding is CJpegDecoder's); nothing of it
// leaks into the header.
#include "JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>

namespace {

// Appends TurboJPEG's message for the handle's last failure to `what`, so Encode and TurnLossless
// report which step failed and why.
Error TurboError(void* handle, ErrorCode code, const char* what) {
    return MakeError(code, std::string(what) + ": " + tjGetErrorStr2(handle));
}

const unsigned char* Bytes(std::string_view data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

// TurboJPEG allocates its output; this hands it back when the copy is made.
struct TurboFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

// tjDestroy is called only for a handle that exists, since the encoder and transformer are made
// only when first needed.
void CJpegCodec::HandleDeleter::operator()(void* handle) const {
    if (handle) tjDestroy(handle);
}

CJpegCodec::CJpegCodec() = default;
CJpegCodec::~CJpegCodec() = default;

Result<JpegInfo> CJpegCodec::ReadInfo(std::string_view jpeg) {
    return m_decoder.ReadInfo(jpeg);
}

// Decodes into a fresh image through DecodeInto, so both calls give the same pixels and the same
// errors.
Result<RgbImage> CJpegCodec::Decode(std::string_view jpeg, int32_t minWidth, int32_t minHeight) {
    RgbImage image;
    RETURN_IF_ERROR(DecodeInto(jpeg, minWidth, minHeight, image));
    return image;
}

Status CJpegCodec::DecodeInto(std::string_view jpeg, int32_t minWidth, int32_t minHeight,
                              RgbImage& image) {
    return m_decoder.DecodeInto(jpeg, minWidth, minHeight, image);
}

Result<std::string> CJpegCodec::Encode(const RgbImage& image, int32_t quality) {
    // The buffer must hold at least width x height x 3 bytes before TurboJPEG reads it: a 4 x 2
    // picture needs 24 bytes, and 23 is refused.
    if (image.Empty() ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 3) {
        return MakeError(ErrorCode::kInvalidArgument, "JPEG encoding: empty picture");
    }
    // The encoder is made on the first Encode and reused; if making it fails the handle stays
    // empty and the next call tries again.
    if (!m_encoder) m_encoder.reset(tjInitCompress());
    if (!m_encoder) return MakeError(ErrorCode::kInternal, "cannot create a JPEG encoder");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A pitch of 0 has TurboJPEG take the rows as packed, width x 3 bytes each.
    const int result =
        tjCompress2(m_encoder.get(), image.pixels.data(), image.width, 0, image.height, TJPF_RGB,
                    &buffer, &size, TJSAMP_420, std::clamp(quality, 1, 100), 0);
    // Owned before the result is checked so the buffer is freed on failure too; the returned
    // string is copied out before `owned` frees it.
    std::unique_ptr<unsigned char, TurboFree> owned(buffer);
    if (result != 0) return TurboError(m_encoder.get(), ErrorCode::kInternal, "JPEG encoding");
    return std::string(reinterpret_cast<const char*>(buffer), size);
}

Result<std::string> CJpegCodec::TurnLossless(std::string_view jpeg, int32_t angle) {
    tjtransform transform{};
    switch (angle) {
        case 90:
            transform.op = TJXOP_ROT90;
            break;
        case 180:
            transform.op = TJXOP_ROT180;
            break;
        case 270:
            transform.op = TJXOP_ROT270;
            break;
        default:
            return MakeError(ErrorCode::kInvalidArgument,
                             "lossless turn: angle must be 90, 180 or 270");
    }
    // PERFECT makes tjTransform fail instead of trimming partial edge blocks, and every failure of
    // it is reported as kOutOfRange; COPYNONE leaves all metadata markers out of the output.
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE;
    if (!m_transformer) m_transformer.reset(tjInitTransform());
    if (!m_transformer) return MakeError(ErrorCode::kInternal, "cannot create a JPEG transformer");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int result = tjTransform(m_transformer.get(), Bytes(jpeg), jpeg.size(), 1, &buffer, &size,
                                   &transform, 0);
    std::unique_ptr<unsigned char, TurboFree> owned(buffer);
    if (result != 0)
        return TurboError(m_transformer.get(), ErrorCode::kOutOfRange, "lossless JPEG turn");
    return std::string(reinterpret_cast<const char*>(buffer), size);
}
