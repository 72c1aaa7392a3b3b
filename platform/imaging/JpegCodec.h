// JPEG decoding (at a reduced scale where that suffices), encoding and lossless turns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "JpegDecoder.h"
#include "JpegInfo.h"
#include "Result.h"
#include "RgbImage.h"

/// One decoder, encoder and transformer. Not shared between threads: each thread makes its own.
class CJpegCodec {
public:
    CJpegCodec();
    ~CJpegCodec();
    CJpegCodec(const CJpegCodec&) = delete;
    CJpegCodec& operator=(const CJpegCodec&) = delete;

    /// Size and colour space from the header. kDataLoss when the bytes are no JPEG, kOutOfRange
    /// when they are only the start of one that ends before its header does.
    Result<JpegInfo> ReadInfo(std::string_view jpeg);
    /// Decodes to RGB at the smallest scale (1/8 to 1) whose size is still at least
    /// `minWidth` x `minHeight`; at full size when no smaller scale covers them. CMYK pictures are
    /// read as Adobe programs write them (inverted values). See CJpegDecoder.
    Result<RgbImage> Decode(std::string_view jpeg, int32_t minWidth, int32_t minHeight);
    /// The same into `image`, reusing its pixel memory (no allocation when it is large enough).
    Status DecodeInto(std::string_view jpeg, int32_t minWidth, int32_t minHeight, RgbImage& image);
    /// Encodes with 4:2:0 chroma at `quality`, clamped to 1..100. The file carries a JFIF header
    /// and no other metadata.
    Result<std::string> Encode(const RgbImage& image, int32_t quality);
    /// Turns the JPEG by 90, 180 or 270 degrees clockwise without decoding it, dropping all
    /// metadata. kOutOfRange when the picture's edge blocks would have to be cut off to do so.
    Result<std::string> TurnLossless(std::string_view jpeg, int32_t angle);

    /// Deletes a TurboJPEG handle.
    struct HandleDeleter {
        void operator()(void* handle) const;
    };

private:
    using Handle = std::unique_ptr<void, HandleDeleter>;
    CJpegDecoder m_decoder;
    Handle m_encoder;
    Handle m_transformer;
};
