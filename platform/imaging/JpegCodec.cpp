// TurboJPEG behind CJpegCodec; nothing of it leaks into the header.
#include "JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <vector>

namespace {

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

void CJpegCodec::HandleDeleter::operator()(void* handle) const {
    if (handle) tjDestroy(handle);
}

CJpegCodec::CJpegCodec() = default;

Error CJpegCodec::DropDecoder(Error error) {
    // A failed read leaves the handle mid-way: the next header read would report 0 x 0.
    m_decoder.reset();
    return error;
}
CJpegCodec::~CJpegCodec() = default;

Result<JpegInfo> CJpegCodec::ReadInfo(std::string_view jpeg) {
    if (!m_decoder) m_decoder.reset(tjInitDecompress());
    if (!m_decoder) return MakeError(ErrorCode::kInternal, "cannot create a JPEG decoder");
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(m_decoder.get(), Bytes(jpeg), jpeg.size(), &width, &height,
                            &subsampling, &colourSpace) != 0) {
        return DropDecoder(TurboError(m_decoder.get(), ErrorCode::kDataLoss, "JPEG header"));
    }
    JpegInfo info;
    info.width = width;
    info.height = height;
    info.browserSafeColour = colourSpace == TJCS_YCbCr || colourSpace == TJCS_GRAY;
    info.cmyk = colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK;
    return info;
}

Result<RgbImage> CJpegCodec::Decode(std::string_view jpeg, int32_t minWidth, int32_t minHeight) {
    RgbImage image;
    RETURN_IF_ERROR(DecodeInto(jpeg, minWidth, minHeight, image));
    return image;
}

Status CJpegCodec::DecodeInto(std::string_view jpeg, int32_t minWidth, int32_t minHeight,
                              RgbImage& image) {
    ASSIGN_OR_RETURN(const JpegInfo info, ReadInfo(jpeg));
    int factorCount = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&factorCount);
    int width = info.width;
    int height = info.height;
    // The DCT scales are cheap: decoding at 1/8 costs a fraction of a full decode.
    for (int i = 0; factors && i < factorCount; ++i) {
        const tjscalingfactor factor = factors[i];
        if (factor.num > factor.denom) continue;
        const int scaledWidth = TJSCALED(info.width, factor);
        const int scaledHeight = TJSCALED(info.height, factor);
        if (scaledWidth >= minWidth && scaledHeight >= minHeight && scaledWidth < width) {
            width = scaledWidth;
            height = scaledHeight;
        }
    }
    image.width = width;
    image.height = height;
    const size_t pixelCount = static_cast<size_t>(width) * height;
    image.pixels.resize(pixelCount * 3);
    if (!info.cmyk) {
        if (tjDecompress2(m_decoder.get(), Bytes(jpeg), jpeg.size(), image.pixels.data(), width, 0,
                          height, TJPF_RGB, 0) != 0 &&
            tjGetErrorCode(m_decoder.get()) == TJERR_FATAL) {
            return DropDecoder(TurboError(m_decoder.get(), ErrorCode::kDataLoss, "JPEG data"));
        }
        return OkStatus();
    }
    // The library converts CMYK to nothing else. Photo programs store CMYK inverted (0 is full
    // ink), so each colour is its value scaled by the black value.
    std::vector<uint8_t> cmyk(pixelCount * 4);
    if (tjDecompress2(m_decoder.get(), Bytes(jpeg), jpeg.size(), cmyk.data(), width, 0, height,
                      TJPF_CMYK, 0) != 0 &&
        tjGetErrorCode(m_decoder.get()) == TJERR_FATAL) {
        return DropDecoder(TurboError(m_decoder.get(), ErrorCode::kDataLoss, "JPEG data"));
    }
    for (size_t i = 0; i < pixelCount; ++i) {
        const unsigned black = cmyk[i * 4 + 3];
        for (size_t c = 0; c < 3; ++c)
            image.pixels[i * 3 + c] = static_cast<uint8_t>((cmyk[i * 4 + c] * black + 127) / 255);
    }
    return OkStatus();
}

Result<std::string> CJpegCodec::Encode(const RgbImage& image, int32_t quality) {
    if (image.Empty() ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 3) {
        return MakeError(ErrorCode::kInvalidArgument, "JPEG encoding: empty picture");
    }
    if (!m_encoder) m_encoder.reset(tjInitCompress());
    if (!m_encoder) return MakeError(ErrorCode::kInternal, "cannot create a JPEG encoder");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int result =
        tjCompress2(m_encoder.get(), image.pixels.data(), image.width, 0, image.height, TJPF_RGB,
                    &buffer, &size, TJSAMP_420, std::clamp(quality, 1, 100), 0);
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
