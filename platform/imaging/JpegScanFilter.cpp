// A marker walk over the whole file: segments are kept, scans kept or dropped whole.
#include "JpegScanFilter.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kProgressiveHuffman = 0xC2;
constexpr uint8_t kProgressiveArithmetic = 0xCA;
// The coefficients whose precision decides whether a full decode smooths blocks.
constexpr int kSmoothingCoefficients = 10;
constexpr int kMaxComponents = 4;

bool IsFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The offset of the marker that ends the entropy-coded data starting at `position`; stuffed zero
// bytes and restart markers belong to the data. `size` when the data runs to the end.
size_t EndOfEntropyData(const uint8_t* bytes, size_t size, size_t position) {
    // memchr finds each 0xFF; FF 00 (stuffed) and FF D0..D7 (restarts) are skipped whole, while FF
    // FF moves one byte so the second 0xFF is tested as a marker's start.
    while (position < size) {
        const void* found = std::memchr(bytes + position, 0xFF, size - position);
        if (!found) return size;
        position = static_cast<size_t>(static_cast<const uint8_t*>(found) - bytes);
        if (position + 1 >= size) return size;
        const uint8_t next = bytes[position + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            position += 2;
        } else if (next == 0xFF) {
            position += 1;  // fill byte before a marker
        } else {
            return position;
        }
    }
    return size;
}

}  // namespace

// A scan is dropped when it refines AC coefficients (start > 0) and all its components decode from
// DC alone; its header and data are cut out together. Any unexpected byte, a sequential file or no
// dropped scan gives nullopt, so the caller decodes the bytes it was given.
std::optional<ReducedJpeg> DropAcScans(std::string_view jpeg,
                                       const std::vector<bool>& dcOnlyComponents) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(jpeg.data());
    const size_t size = jpeg.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != kStartOfImage) return std::nullopt;
    bool progressive = false;
    int componentCount = 0;
    std::array<int, kMaxComponents> componentIds{};
    // Precision reached by each of the first coefficients of each component (-1: none yet).
    std::array<std::array<int, kSmoothingCoefficients>, kMaxComponents> bits;
    // -1 marks a coefficient no scan has covered yet; the last scan covering it sets its point
    // transform.
    for (auto& component : bits) component.fill(-1);
    ReducedJpeg reduced;
    size_t keptStart = 0;
    size_t position = 2;
    while (true) {
        const size_t segmentStart = position;
        if (position >= size || bytes[position] != 0xFF) return std::nullopt;
        while (position < size && bytes[position] == 0xFF) ++position;
        if (position >= size) return std::nullopt;
        const uint8_t marker = bytes[position++];
        // position is past the EOI byte here, so the final part ends with that marker and anything
        // after it is left out.
        if (marker == kEndOfImage) break;
        // Standalone markers other than EOI carry no length and end the walk.
        if (marker == 0x01 || marker == kStartOfImage || (marker >= 0xD0 && marker <= 0xD7))
            return std::nullopt;
        if (position + 2 > size) return std::nullopt;
        const size_t length = (static_cast<size_t>(bytes[position]) << 8) | bytes[position + 1];
        if (length < 2 || position + length > size) return std::nullopt;
        const uint8_t* body = bytes + position + 2;
        const size_t bodySize = length - 2;
        position += length;
        if (IsFrameHeader(marker)) {
            // Only one frame header is accepted; its component count sits at body[5], after
            // precision, height and width, and each component takes 3 bytes starting with its id.
            if (componentCount != 0 || bodySize < 6) return std::nullopt;
            progressive = marker == kProgressiveHuffman || marker == kProgressiveArithmetic;
            componentCount = body[5];
            if (componentCount < 1 || componentCount > kMaxComponents ||
                bodySize < 6 + 3 * static_cast<size_t>(componentCount)) {
                return std::nullopt;
            }
            for (int i = 0; i < componentCount; ++i) componentIds[i] = body[6 + 3 * i];
            continue;
        }
        if (marker != kStartOfScan) continue;
        // A scan before any frame header also lands here, since progressive is still false.
        if (!progressive || bodySize < 1) return std::nullopt;
        const int scanComponents = body[0];
        if (scanComponents < 1 || bodySize < 4 + 2 * static_cast<size_t>(scanComponents))
            return std::nullopt;
        // Spectral start, spectral end and the low point-transform nibble follow the 2-byte
        // component selectors.
        const int start = body[1 + 2 * scanComponents];
        const int end = body[2 + 2 * scanComponents];
        const int low = body[3 + 2 * scanComponents] & 0x0F;
        if (start > end || end > 63 || (start > 0 && scanComponents != 1)) return std::nullopt;
        bool dropped = start > 0;
        for (int i = 0; i < scanComponents; ++i) {
            int index = 0;
            while (index < componentCount && componentIds[index] != body[1 + 2 * i]) ++index;
            if (index == componentCount) return std::nullopt;
            // A scan covering coefficients 0..5 with low bits 1 sets bits[index][0..5] to 1; a
            // later refinement with 0 sets them to 0.
            for (int k = start; k <= end && k < kSmoothingCoefficients; ++k) bits[index][k] = low;
            // A component outside the given list, or one not decoded from DC alone, keeps the
            // scan.
            if (static_cast<size_t>(index) >= dcOnlyComponents.size() || !dcOnlyComponents[index])
                dropped = false;
        }
        position = EndOfEntropyData(bytes, size, position);
        // A scan whose data reaches the end with no marker after it gives nullopt.
        if (position >= size) return std::nullopt;
        if (dropped) {
            // The kept run before this scan's header is stored, and the run restarts at the marker
            // after its data.
            if (segmentStart > keptStart)
                reduced.parts.push_back(jpeg.substr(keptStart, segmentStart - keptStart));
            keptStart = position;
            ++reduced.skippedScans;
        }
    }
    if (reduced.skippedScans == 0) return std::nullopt;
    // Every one of the first ten coefficients of each component must end at full precision (0);
    // otherwise a full decode might smooth blocks and the reduced decode would differ from it.
    for (int index = 0; index < componentCount; ++index) {
        for (int k = 0; k < kSmoothingCoefficients; ++k) {
            if (bits[index][k] != 0) return std::nullopt;
        }
    }
    reduced.parts.push_back(jpeg.substr(keptStart, position - keptStart));
    return reduced;
}
