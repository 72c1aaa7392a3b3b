// Marker walk up to the first scan; everything from the scan on is copied unchanged.
#include "JpegMetadataFilter.h"

#include <cstdint>

namespace {

constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kComment = 0xFE;
constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp14 = 0xEE;
constexpr uint8_t kApp15 = 0xEF;

// Comments and APP1 through APP13 and APP15 are dropped; APP0 fails `> kApp0` and APP14 is
// excluded, so both stay.
bool IsDroppedSegment(uint8_t marker) {
    if (marker == kComment) return true;
    return marker > kApp0 && marker <= kApp15 && marker != kApp14;
}

Error Malformed(const char* what) {
    return MakeError(ErrorCode::kDataLoss, std::string("JPEG data: ") + what);
}

}  // namespace

// Kept segments extend one run from keptStart; a dropped segment ends the run before it and
// restarts it after itself, and at the first scan the rest of the file becomes the last part. The
// loop only leaves by an error or by reaching that scan.
Result<std::vector<std::string_view>> KeptJpegParts(std::string_view jpeg) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(jpeg.data());
    const size_t size = jpeg.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != kStartOfImage)
        return Malformed("no start-of-image marker");
    std::vector<std::string_view> parts;
    size_t keptStart = 0;  // the current run of kept bytes starts here
    size_t position = 2;
    while (true) {
        const size_t segmentStart = position;
        // segmentStart stays on the first 0xFF, so a dropped segment's fill bytes go with it.
        if (position >= size || bytes[position] != 0xFF) return Malformed("marker expected");
        while (position < size && bytes[position] == 0xFF) ++position;  // fill bytes
        if (position >= size) return Malformed("truncated marker");
        const uint8_t marker = bytes[position++];
        if (position + 2 > size) return Malformed("truncated segment length");
        const size_t length = (static_cast<size_t>(bytes[position]) << 8) | bytes[position + 1];
        // The length counts its own two bytes, so a value below 2 is malformed.
        if (length < 2 || position + length > size) return Malformed("segment runs past the end");
        if (marker == kStartOfScan) {
            parts.push_back(jpeg.substr(keptStart));
            return parts;
        }
        // With SOI at 0, APP0 at 2..19 and APP1 at 20..119, the part [0, 20) is stored and
        // keptStart becomes 120.
        if (IsDroppedSegment(marker)) {
            if (segmentStart > keptStart)
                parts.push_back(jpeg.substr(keptStart, segmentStart - keptStart));
            keptStart = position + length;
        }
        position += length;
    }
}

Result<std::string> StripJpegMetadata(std::string_view jpeg) {
    ASSIGN_OR_RETURN(const std::vector<std::string_view> parts, KeptJpegParts(jpeg));
    std::string result;
    // The result is never longer than the input.
    result.reserve(jpeg.size());
    for (std::string_view part : parts) result.append(part);
    return result;
}
