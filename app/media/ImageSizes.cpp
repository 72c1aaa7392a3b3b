// One read, one decode at a reduced scale, and each size scaled from that one decoded picture.
#include "ImageSizes.h"

#include <algorithm>
#include <vector>

#include "BinaryFile.h"
#include "FileUtils.h"
#include "FitSize.h"
#include "ImageScaler.h"
#include "JpegCodec.h"
#include "JpegMetadataFilter.h"

namespace {

// Quality of a full-size large picture that has to be re-encoded (a turn that is not lossless).
constexpr int32_t kFullSizeQuality = 90;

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

// What each builder thread keeps from picture to picture. Reusing the file buffer and the decoded
// picture spares the allocation, page faults and unmapping of several megabytes per photo, which
// otherwise make threads wait on each other in the kernel.
struct ThreadTools {
    CJpegCodec codec;
    CImageScaler scaler;
    std::string fileBuffer;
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

}  // namespace

Status MakeImageSizes(const std::string& outputFolder, const std::string& sourcePath,
                      std::string pictureName, const COptions& options, int32_t angle) {
    ThreadTools& tools = Tools();
    CJpegCodec& codec = tools.codec;
    ASSIGN_OR_RETURN(const std::string_view source,
                     ReadBinaryFileInto(sourcePath, tools.fileBuffer));
    auto info = codec.ReadInfo(source);
    if (!info.ok()) return MakeError(info.error().code, sourcePath + ": " + info.error().message);
    const int32_t turnedWidth = IsQuarterTurn(angle) ? info.value().height : info.value().width;
    const int32_t turnedHeight = IsQuarterTurn(angle) ? info.value().width : info.value().height;

    ScaledSize sizes[] = {
        {"p/", options.m_nThumbWidth, options.m_nThumbHeight, options.m_nThumbQuality},
        {"w/", options.m_nMediumWidth, options.m_nMediumHeight, options.m_nMediumQuality},
        {"f/", options.m_nLargeWidth, options.m_nLargeHeight, options.m_nLargeQuality}};
    const size_t scaledCount = options.m_nLargeMode == kLargeSpecifiedSize ? 3 : 2;
    for (size_t i = 0; i < scaledCount; ++i) {
        FitSize(turnedWidth, turnedHeight, sizes[i].boxWidth, sizes[i].boxHeight, sizes[i].width,
                sizes[i].height);
    }

    // The large picture at the original size, without decoding where the JPEG allows it exactly:
    // pieces of the source without its metadata, or a lossless turn.
    std::vector<std::string_view> fullSizeParts;
    std::string fullSize;
    bool needFullDecode = false;
    if (options.m_nLargeMode == kLargeOriginalSize) {
        needFullDecode = true;
        if (info.value().browserSafeColour && (angle == 90 || angle == 180 || angle == 270)) {
            auto turned = codec.TurnLossless(source, angle);
            if (turned.ok()) {
                fullSize = std::move(turned).value();
                fullSizeParts = {fullSize};
                needFullDecode = false;
            }
        } else if (info.value().browserSafeColour) {
            auto parts = KeptJpegParts(source);
            if (parts.ok()) {
                fullSizeParts = std::move(parts).value();
                needFullDecode = false;
            }
        }
    }

    // The smallest decode that still covers every scaled size, in the source's own orientation.
    int32_t minWidth = needFullDecode ? info.value().width : 1;
    int32_t minHeight = needFullDecode ? info.value().height : 1;
    for (size_t i = 0; i < scaledCount; ++i) {
        minWidth = std::max(minWidth, IsQuarterTurn(angle) ? sizes[i].height : sizes[i].width);
        minHeight = std::max(minHeight, IsQuarterTurn(angle) ? sizes[i].width : sizes[i].height);
    }
    const Status decoded = codec.DecodeInto(source, minWidth, minHeight, tools.decoded);
    if (!decoded.ok())
        return MakeError(decoded.error().code, sourcePath + ": " + decoded.error().message);

    Status result = OkStatus();
    auto keepFirstError = [&result](Status status) {
        if (result.ok() && !status.ok()) result = status;
    };
    for (size_t i = 0; i < 3; ++i) {
        if (i < 2) SettleName(outputFolder + sizes[i].folder, pictureName);
        const std::string path = outputFolder + sizes[i].folder + pictureName;
        if (i < scaledCount) {
            if (sizes[i].width < 1 || sizes[i].height < 1) {
                keepFirstError(
                    MakeError(ErrorCode::kInvalidArgument, path + ": the box leaves no picture"));
                continue;
            }
            keepFirstError(ScaleTurnAndSave(tools.decoded, sizes[i], angle, path));
        } else if (options.m_nLargeMode == kLargeOriginalSize) {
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
