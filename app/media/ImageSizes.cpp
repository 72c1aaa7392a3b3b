// One read, one decode at a reduced scale, and each size scaled from that one decoded picture.
#include "ImageSizes.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "BinaryFile.h"
#include "FileUtils.h"
#include "FitSize.h"
#include "ImageScaler.h"
#include "JpegCodec.h"
#include "JpegMetadataFilter.h"
#include "LargeBufferPool.h"

namespace {

// Quality of a full-size large picture that has to be re-encoded (a turn that is not lossless).
constexpr int32_t kFullSizeQuality = 90;
// The start of a file read for its header: enough for the metadata cameras put before it.
constexpr size_t kHeaderBytes = 256 * 1024;

bool IsQuarterTurn(int32_t angle) {
    return angle == 90 || angle == 270;
}

struct ScaledSize {
    const char* folder;
    int32_t boxWidth;
    int32_t boxHeight;
    int32_t quality;
    int32_t width = 0;
    int32_t height = 0;
};

// What is made of one picture: the scaled sizes and the smallest decode that covers them.
struct SizesPlan {
    ScaledSize sizes[3];
    size_t scaledCount = 2;
    // The large picture at its own size, and whether that can be a copy or a lossless turn.
    bool originalSize = false;
    bool losslessOriginal = false;
    int32_t minWidth = 1;
    int32_t minHeight = 1;
};

SizesPlan PlanSizes(const JpegInfo& info, const COptions& options, int32_t angle) {
    SizesPlan plan{
        {{"p/", options.m_nThumbWidth, options.m_nThumbHeight, options.m_nThumbQuality},
         {"w/", options.m_nMediumWidth, options.m_nMediumHeight, options.m_nMediumQuality},
         {"f/", options.m_nLargeWidth, options.m_nLargeHeight, options.m_nLargeQuality}}};
    const int32_t turnedWidth = IsQuarterTurn(angle) ? info.height : info.width;
    const int32_t turnedHeight = IsQuarterTurn(angle) ? info.width : info.height;
    plan.scaledCount = options.m_nLargeMode == kLargeSpecifiedSize ? 3 : 2;
    for (size_t i = 0; i < plan.scaledCount; ++i) {
        ScaledSize& size = plan.sizes[i];
        FitSize(turnedWidth, turnedHeight, size.boxWidth, size.boxHeight, size.width, size.height);
        plan.minWidth = std::max(plan.minWidth, IsQuarterTurn(angle) ? size.height : size.width);
        plan.minHeight = std::max(plan.minHeight, IsQuarterTurn(angle) ? size.width : size.height);
    }
    plan.originalSize = options.m_nLargeMode == kLargeOriginalSize;
    plan.losslessOriginal = plan.originalSize && info.browserSafeColour;
    return plan;
}

// Memory of the decode for `plan`, and of the full-size picture when it has to be re-encoded:
// what a file of `fileBytes` is expected to take, or with 0 the most it can take.
uint64_t DecodeMemory(const JpegInfo& info, const SizesPlan& plan, uint64_t fileBytes) {
    const auto bytes = static_cast<size_t>(std::min<uint64_t>(fileBytes, kMaxPictureFileBytes));
    if (plan.originalSize && !plan.losslessOriginal) {
        const uint64_t full =
            static_cast<uint64_t>(info.width) * static_cast<uint64_t>(info.height);
        // The decoded picture, its turned copy and the encoded file.
        return CJpegDecoder::WorkingMemory(info, info.width, info.height, bytes) + full * 7;
    }
    return CJpegDecoder::WorkingMemory(info, plan.minWidth, plan.minHeight, bytes);
}

// What each builder thread keeps from picture to picture. Reusing the decoded picture spares the
// allocation, page faults and unmapping of megabytes per photo, which otherwise make threads wait
// on each other in the kernel. The file's bytes go into a block of the large-buffer pool, which
// the threads share, so no thread keeps memory for the largest file it has seen.
struct ThreadTools {
    CJpegCodec codec;
    CImageScaler scaler;
    RgbImage decoded;
};

ThreadTools& Tools() {
    thread_local ThreadTools tools;
    return tools;
}

// The name with "i" in front for as long as a non-empty file of that name lies in `folder`.
void SettleName(const std::string& folder, std::string& name) {
    while (GetFileSize64(folder + name) > 0) name = "i" + name;
}

Status ScaleTurnAndSave(const RgbImage& decoded, const ScaledSize& size, int32_t angle,
                        const std::string& path) {
    // Scale first, then turn: turning the small picture is cheaper.
    const int32_t width = IsQuarterTurn(angle) ? size.height : size.width;
    const int32_t height = IsQuarterTurn(angle) ? size.width : size.height;
    ASSIGN_OR_RETURN(RgbImage scaled, Tools().scaler.Scale(decoded, width, height));
    ASSIGN_OR_RETURN(const std::string jpeg,
                     Tools().codec.Encode(RotateImage(scaled, angle), size.quality));
    return WriteBinaryFile(path, jpeg);
}

Error WithPath(const std::string& path, const Error& error) {
    return MakeError(error.code, path + ": " + error.message);
}

Error TooLargeToDecode(const std::string& path, const JpegInfo& info, uint64_t bytes) {
    return MakeError(ErrorCode::kOutOfRange, path + ": a picture of " + std::to_string(info.width) +
                                                 " x " + std::to_string(info.height) +
                                                 " pixels is too large to decode (it needs " +
                                                 std::to_string(bytes >> 20) + " MB, at most " +
                                                 std::to_string(kMaxDecodeBytes >> 20) + " MB)");
}

}  // namespace

Status MakeImageSizes(const std::string& outputFolder, const std::string& sourcePath,
                      std::string pictureName, const COptions& options, int32_t angle) {
    ThreadTools& tools = Tools();
    CJpegCodec& codec = tools.codec;
    CLargeBufferPool::CLease fileMemory;
    auto read = ReadBinaryFileWith(sourcePath, kMaxPictureFileBytes, [&fileMemory](size_t size) {
        fileMemory = CLargeBufferPool::Instance().Acquire(size);
        return static_cast<char*>(fileMemory.Data());
    });
    if (!read.ok() && read.error().code == ErrorCode::kOutOfRange) {
        return MakeError(ErrorCode::kOutOfRange,
                         sourcePath + ": too large a file for a picture (more than " +
                             std::to_string(kMaxPictureFileBytes >> 20) + " MB)");
    }
    if (!read.ok()) return read.error();
    const std::string_view source = read.value();
    auto info = codec.ReadInfo(source);
    if (!info.ok()) return WithPath(sourcePath, info.error());
    const SizesPlan plan = PlanSizes(info.value(), options, angle);
    const uint64_t memory = DecodeMemory(info.value(), plan, 0);
    if (memory > kMaxDecodeBytes) return TooLargeToDecode(sourcePath, info.value(), memory);

    // The large picture at the original size, without decoding where the JPEG allows it exactly:
    // pieces of the source without its metadata, or a lossless turn.
    std::vector<std::string_view> fullSizeParts;
    std::string fullSize;
    bool needFullDecode = plan.originalSize;
    if (plan.losslessOriginal && (angle == 90 || angle == 180 || angle == 270)) {
        auto turned = codec.TurnLossless(source, angle);
        if (turned.ok()) {
            fullSize = std::move(turned).value();
            fullSizeParts = {fullSize};
            needFullDecode = false;
        }
    } else if (plan.losslessOriginal) {
        auto parts = KeptJpegParts(source);
        if (parts.ok()) {
            fullSizeParts = std::move(parts).value();
            needFullDecode = false;
        }
    }

    // The smallest decode that still covers every scaled size, in the source's own orientation.
    const int32_t minWidth = needFullDecode ? info.value().width : plan.minWidth;
    const int32_t minHeight = needFullDecode ? info.value().height : plan.minHeight;
    const Status decoded = codec.DecodeInto(source, minWidth, minHeight, tools.decoded);
    if (!decoded.ok()) return WithPath(sourcePath, decoded.error());

    Status result = OkStatus();
    auto keepFirstError = [&result](Status status) {
        if (result.ok() && !status.ok()) result = status;
    };
    for (size_t i = 0; i < 3; ++i) {
        const ScaledSize& size = plan.sizes[i];
        if (i < 2) SettleName(outputFolder + size.folder, pictureName);
        const std::string path = outputFolder + size.folder + pictureName;
        if (i < plan.scaledCount) {
            if (size.width < 1 || size.height < 1) {
                keepFirstError(
                    MakeError(ErrorCode::kInvalidArgument, path + ": the box leaves no picture"));
                continue;
            }
            keepFirstError(ScaleTurnAndSave(tools.decoded, size, angle, path));
        } else if (plan.originalSize) {
            if (needFullDecode) {
                auto encoded = codec.Encode(RotateImage(tools.decoded, angle), kFullSizeQuality);
                if (!encoded.ok()) {
                    keepFirstError(encoded.error());
                    continue;
                }
                fullSize = std::move(encoded).value();
                fullSizeParts = {fullSize};
            }
            keepFirstError(WriteBinaryFileParts(path, fullSizeParts));
        }
    }
    return result;
}

Result<size_t> ImageSizesMemory(const std::string& sourcePath, const COptions& options,
                                int32_t angle) {
    std::string buffer;
    ASSIGN_OR_RETURN(std::string_view start, ReadBinaryFileStart(sourcePath, kHeaderBytes, buffer));
    CJpegCodec codec;
    auto info = codec.ReadInfo(start);
    if (!info.ok() && info.error().code == ErrorCode::kOutOfRange) {
        // Metadata longer than usual before the header: read on to the end if need be.
        ASSIGN_OR_RETURN(start, ReadBinaryFileInto(sourcePath, buffer, kMaxPictureFileBytes));
        info = codec.ReadInfo(start);
    }
    struct stat status {};
    const uint64_t fileBytes =
        ::stat(sourcePath.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
    // A picture that cannot be read fails at once and takes nothing.
    if (!info.ok()) return static_cast<size_t>(std::min(fileBytes, kMaxPictureFileBytes));
    const uint64_t decode =
        DecodeMemory(info.value(), PlanSizes(info.value(), options, angle), fileBytes);
    return static_cast<size_t>(std::min(fileBytes, kMaxPictureFileBytes) +
                               std::min(decode, kMaxDecodeBytes));
}
