// What the header of a JPEG tells.
#pragma once

#include <cstddef>
#include <cstdint>

/// What the header of a JPEG tells.
struct JpegInfo {
    int32_t width = 0;
    int32_t height = 0;
    /// YCbCr or greyscale: a lossless copy shows in a browser as a re-encoded picture would
    /// (CMYK and YCCK pictures do not).
    bool browserSafeColour = false;
    /// CMYK or YCCK: decoded through CMYK values, which are turned into RGB here.
    bool cmyk = false;
    /// Progressive, or sequential in several scans: the decoder keeps every coefficient of the
    /// picture in memory until the last scan.
    bool multiScan = false;
    /// Bytes of those coefficients as they are (kept packed, they take far less); 0 when the
    /// picture is decoded without them.
    size_t coefficientBytes = 0;
};
