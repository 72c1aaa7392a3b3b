// The photo preview's picture: decoded at a reduced scale, turned and scaled to its place.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "ImageScaler.h"
#include "JpegCodec.h"
#include "PreviewGeometry.h"
#include "Result.h"
#include "RgbImage.h"

/// A photo ready to be drawn: `image` is `place.width` x `place.height` pixels, to be drawn at
/// (`place.x`, `place.y`) of the preview's client area.
struct PreviewPicture {
    RgbImage image;
    PreviewRect place;
};

/// Makes preview pictures. The JPEG is decoded at the smallest scale (down to 1/8) that still
/// covers the place it gets, so a large photo is never decoded whole; the last decode is kept, so
/// turning the same photo again or repainting it decodes nothing. One thread only.
class CPreviewPictureLoader {
public:
    /// The photo at `path`, turned clockwise by `angle` (90, 180 or 270; any other angle leaves it
    /// unturned), fitted into `boxWidth` x `boxHeight` as the preview places it. kNotFound when the
    /// file cannot be read, kDataLoss when it is no readable JPEG, kInvalidArgument for an empty
    /// box.
    Result<PreviewPicture> Load(const std::string& path, int32_t angle, int32_t boxWidth,
                                int32_t boxHeight);

    /// Width of the last decode, in pixels (0 before any).
    int32_t DecodedWidth() const { return m_decoded.width; }

private:
    /// The file as last read: a changed size or time reads it again.
    struct FileStamp {
        std::string path;
        int64_t size = -1;
        timespec modified{};
    };
    static bool SameFile(const FileStamp& a, const FileStamp& b);

    CJpegCodec m_codec;
    CImageScaler m_scaler;
    FileStamp m_file;
    JpegInfo m_info;
    std::string m_bytes;
    int32_t m_decodedMinWidth = 0;
    int32_t m_decodedMinHeight = 0;
    RgbImage m_decoded;
};
