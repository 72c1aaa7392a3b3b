// Reads the photo's header first, so the decode scale can be chosen from the place it gets.
#include "PreviewPicture.h"

#include <sys/stat.h>

#include "BinaryFile.h"

namespace {

// Only these two angles swap width and height; 180 and every other angle keep the stored
// orientation.
bool IsQuarterTurn(int32_t angle) {
    return angle == 90 || angle == 270;
}

}  // namespace

// Path, size and modification time down to the nanosecond must all match, so a file rewritten at
// the same size still counts as changed once its time moves.
bool CPreviewPictureLoader::SameFile(const FileStamp& a, const FileStamp& b) {
    return a.path == b.path && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

Result<PreviewPicture> CPreviewPictureLoader::Load(const std::string& path, int32_t angle,
                                                   int32_t boxWidth, int32_t boxHeight) {
    if (boxWidth <= 0 || boxHeight <= 0)
        return Error{ErrorCode::kInvalidArgument, path + ": the preview has no room"};
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return Error{ErrorCode::kNotFound, path + ": cannot be read"};
    const FileStamp stamp{path, static_cast<int64_t>(status.st_size), status.st_mtim};
    // The stamp and the decode are cleared first, so a read or header failure below leaves nothing
    // cached and the next call reads the file again.
    if (!SameFile(stamp, m_file)) {
        m_file = {};
        m_decoded = {};
        Result<std::string_view> bytes = ReadBinaryFileInto(path, m_bytes);
        if (!bytes.ok()) return bytes.error();
        Result<JpegInfo> info = m_codec.ReadInfo(bytes.value());
        if (!info.ok()) return Error{ErrorCode::kDataLoss, path + ": " + info.error().message};
        m_info = info.value();
        // m_bytes is cut to the length of the returned bytes, which the decode below reads.
        m_bytes.resize(bytes.value().size());
        // The stamp is set only after the header was read, tying m_bytes and m_info to this file.
        m_file = stamp;
    }

    const bool quarter = IsQuarterTurn(angle);
    // A quarter turn swaps the sides, so a 4000 x 3000 photo at 90 degrees is placed as 3000 x
    // 4000.
    const int32_t turnedWidth = quarter ? m_info.height : m_info.width;
    const int32_t turnedHeight = quarter ? m_info.width : m_info.height;
    PreviewPicture picture;
    picture.place = PlacePhotoInPreview(turnedWidth, turnedHeight, boxWidth, boxHeight);
    if (picture.place.width <= 0 || picture.place.height <= 0)
        return Error{ErrorCode::kDataLoss, path + ": the picture has no pixels"};

    // Decoding happens before turning, so the place is swapped back to the stored orientation as
    // the least size the decode must cover.
    const int32_t minWidth = quarter ? picture.place.height : picture.place.width;
    const int32_t minHeight = quarter ? picture.place.width : picture.place.height;
    // A repaint, or a turn that needs the same least size, reuses the last decode.
    if (m_decoded.Empty() || minWidth != m_decodedMinWidth || minHeight != m_decodedMinHeight) {
        const Status decoded = m_codec.DecodeInto(m_bytes, minWidth, minHeight, m_decoded);
        if (!decoded.ok()) {
            m_decoded = {};
            m_file = {};
            return Error{ErrorCode::kDataLoss, path + ": " + decoded.error().message};
        }
        m_decodedMinWidth = minWidth;
        m_decodedMinHeight = minHeight;
    }
    RgbImage turned = RotateImage(m_decoded, angle);
    // When the turned decode already has the placed size, scaling is skipped.
    if (turned.width == picture.place.width && turned.height == picture.place.height) {
        picture.image = std::move(turned);
        return picture;
    }
    Result<RgbImage> scaled = m_scaler.Scale(turned, picture.place.width, picture.place.height);
    if (!scaled.ok()) return scaled.error();
    picture.image = std::move(scaled).value();
    return picture;
}
