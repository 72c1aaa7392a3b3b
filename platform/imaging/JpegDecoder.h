// JPEG decoding at reduced scales over libjpeg; a progressive picture's coefficients kept packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "JpegInfo.h"
#include "Result.h"
#include "RgbImage.h"

/// One libjpeg decoder. Its pixels are those of TurboJPEG's decoding at the same scale (same
/// scaled inverse DCT, fancy upsampling and colour conversion). Two things make it leaner: the
/// coefficients of a progressive picture are kept packed between its scans (CPackedBlockRows, a
/// fifth or less of their size), and at 1/8 of the size the AC scans of the components whose
/// blocks become single pixels are not read at all. Not shared between threads.
class CJpegDecoder {
public:
    CJpegDecoder();
    ~CJpegDecoder();
    CJpegDecoder(const CJpegDecoder&) = delete;
    CJpegDecoder& operator=(const CJpegDecoder&) = delete;

    /// Size, colour space and coefficient memory from the header. `jpeg` may be only the start of
    /// a file: kOutOfRange when the header runs past it, kDataLoss when the bytes are no JPEG.
    Result<JpegInfo> ReadInfo(std::string_view jpeg);
    /// Decodes to RGB at the smallest scale (1/8 to 1) whose size is still at least
    /// `minWidth` x `minHeight`; at full size when no smaller scale covers them. CMYK pictures are
    /// read as Adobe programs write them (inverted values). Damaged data after a good header gives
    /// what could be decoded, as TurboJPEG does; kDataLoss when nothing can be.
    Status DecodeInto(std::string_view jpeg, int32_t minWidth, int32_t minHeight, RgbImage& image);
    /// The size DecodeInto gives for these wanted sizes.
    static void ScaledSize(const JpegInfo& info, int32_t minWidth, int32_t minHeight,
                           int32_t& width, int32_t& height);
    /// Memory a DecodeInto of the picture needs besides the file's bytes: with `fileBytes` (the
    /// size of its JPEG data) what it is expected to take, from what packed coefficients take in
    /// photos of that size; without (0), the most it can take.
    static size_t WorkingMemory(const JpegInfo& info, int32_t minWidth, int32_t minHeight,
                                size_t fileBytes = 0);
    /// Scans that the last DecodeInto left unread, because they could not change its pixels.
    int ScansSkippedInLastDecode() const { return m_scansSkipped; }

    struct State;

private:
    std::unique_ptr<State> m_state;
    int m_scansSkipped = 0;
};
