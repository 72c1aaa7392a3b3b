// One read, one decode at a reduced scale, and each size scaled from that one decoded picture.
#include "ImageSizes.h"

#include <algorithm>

#include "BinaryFile.h"
#include "FileUtils.h"
#include "FitSize.h"
#include "ImageScaler.h"
#include "JpegCodec.h"
#include "JpegMetadataFilter.h"

namespace {

// Quality of a full-size large picture that has to be re-encoded (a turn that is not lossless).
constexpr int32_t kFullSizeQuality = 90;

bool IsQuarterTurn(int32_t angle) { return angle == 90 || angle == 270; }

struct ScaledSize {
    const char* folder;
    int32_t boxWidth;
    int32_t boxHeight;
    int32_t quality;
    int32_t width = 0;
    int32_t height = 0;
};

// Each builder thread keeps its own decoder, encoder and scaler.
CJpegCodec& ThreadCodec() {
    thread_local CJpegCodec codec;
    return codec;
}

CImageScaler& ThreadScaler() {
    thread_local CImageScaler scaler;
    return scaler;
}

// The name with "i" in front for as long as a non-empty file of that name lies in `folder`.
void SettleName(const std::string& folder, std::string& name) {
    while (GetFileSize64(folder + name) > 0) name = "i" + name;
}

// The full-size picture turned without re-encoding, when the JPEG allows it exactly.
Result<std::string> LosslessFullSize(CJpegCodec& codec, const std::string& jpeg, const JpegInfo& info,
                                     int32_t angle) {
    if (!info.browserSafeColour) return MakeError(ErrorCode::kOutOfRange, "colour space needs re-encoding");
    if (angle == 90 || angle == 180 || angle == 270) return codec.TurnLossless(jpeg, angle);
    return StripJpegMetadata(jpeg);
}

Status ScaleTurnAndSave(const RgbImage& decoded, const ScaledSize& size, int32_t angle, const std::string& path) {
    // Scale first, then turn: turning the small picture is cheaper.
    const int32_t width = IsQuarterTurn(angle) ? size.height : size.width;
    const int32_t height = IsQuarterTurn(angle) ? size.width : size.height;
    ASSIGN_OR_RETURN(RgbImage scaled, ThreadScaler().Scale(decoded, width, height));
    ASSIGN_OR_RETURN(const std::string jpeg, ThreadCodec().Encode(RotateImage(scaled, angle), size.quality));
    return WriteBinaryFile(path, jpeg);
}

}  // namespace

Status MakeImageSizes(const std::string& outputFolder, const std::string& sourcePath, std::string pictureName,
                      const COptions& options, int32_t angle) {
    CJpegCodec& codec = ThreadCodec();
    ASSIGN_OR_RETURN(const std::string source, ReadBinaryFile(sourcePath));
    auto info = codec.ReadInfo(source);
    if (!info.ok()) return MakeError(info.error().code, sourcePath + ": " + info.error().message);
    const int32_t turnedWidth = IsQuarterTurn(angle) ? info.value().height : info.value().width;
    const int32_t turnedHeight = IsQuarterTurn(angle) ? info.value().width : info.value().height;

    ScaledSize sizes[] = {{"p/", options.m_nThumbWidth, options.m_nThumbHeight, options.m_nThumbQuality},
                          {"w/", options.m_nMediumWidth, options.m_nMediumHeight, options.m_nMediumQuality},
                          {"f/", options.m_nLargeWidth, options.m_nLargeHeight, options.m_nLargeQuality}};
    const size_t scaledCount = options.m_nLargeMode == kLargeSpecifiedSize ? 3 : 2;
    for (size_t i = 0; i < scaledCount; ++i) {
        FitSize(turnedWidth, turnedHeight, sizes[i].boxWidth, sizes[i].boxHeight, sizes[i].width, sizes[i].height);
    }

    std::string fullSize;
    bool needFullDecode = false;
    if (options.m_nLargeMode == kLargeOriginalSize) {
        auto lossless = LosslessFullSize(codec, source, info.value(), angle);
        if (lossless.ok()) {
            fullSize = std::move(lossless).value();
        } else {
            needFullDecode = true;
        }
    }

    // The smallest decode that still covers every scaled size, in the source's own orientation.
    int32_t minWidth = needFullDecode ? info.value().width : 1;
    int32_t minHeight = needFullDecode ? info.value().height : 1;
    for (size_t i = 0; i < scaledCount; ++i) {
        minWidth = std::max(minWidth, IsQuarterTurn(angle) ? sizes[i].height : sizes[i].width);
        minHeight = std::max(minHeight, IsQuarterTurn(angle) ? sizes[i].width : sizes[i].height);
    }
    auto decoded = codec.Decode(source, minWidth, minHeight);
    if (!decoded.ok()) return MakeError(decoded.error().code, sourcePath + ": " + decoded.error().message);

    Status result = OkStatus();
    auto keepFirstError = [&result](Status status) {
        if (result.ok() && !status.ok()) result = status;
    };
    for (size_t i = 0; i < 3; ++i) {
        if (i < 2) SettleName(outputFolder + sizes[i].folder, pictureName);
        const std::string path = outputFolder + sizes[i].folder + pictureName;
        if (i < scaledCount) {
            if (sizes[i].width < 1 || sizes[i].height < 1) {
                keepFirstError(MakeError(ErrorCode::kInvalidArgument, path + ": the box leaves no picture"));
                continue;
            }
            keepFirstError(ScaleTurnAndSave(decoded.value(), sizes[i], angle, path));
        } else if (options.m_nLargeMode == kLargeOriginalSize) {
            if (fullSize.empty()) {
                auto encoded = codec.Encode(RotateImage(decoded.value(), angle), kFullSizeQuality);
                if (!encoded.ok()) {
                    keepFirstError(encoded.error());
                    continue;
                }
                fullSize = std::move(encoded).value();
            }
            keepFirstError(WriteBinaryFile(path, fullSize));
        }
    }
    return result;
}
