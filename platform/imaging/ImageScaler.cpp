// libswscale behind CImageScaler.
#include "ImageScaler.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "private/ScaleLibrary.h"

using imaging_detail::LoadScaleLibrary;
using imaging_detail::ScaleLibrary;

void CImageScaler::ContextDeleter::operator()(void* context) const {
    // A context exists only once the library is loaded.
    std::string unused;
    LoadScaleLibrary(unused)->sws_freeContext(static_cast<SwsContext*>(context));
}

CImageScaler::CImageScaler() = default;
CImageScaler::~CImageScaler() = default;

// Returns a new packed RGB24 image of width by height; a source already of that size is returned
// as a copy, without loading the library.
Result<RgbImage> CImageScaler::Scale(const RgbImage& image, int32_t width, int32_t height) {
    if (image.Empty() || width < 1 || height < 1) {
        return MakeError(ErrorCode::kInvalidArgument, "scaling: empty source or target size");
    }
    if (image.width == width && image.height == height) return image;
    std::string unavailable;
    const ScaleLibrary* library = LoadScaleLibrary(unavailable);
    if (!library) return MakeError(ErrorCode::kUnavailable, "scaling: " + unavailable);
    // Full chroma interpolation and accurate rounding keep colours from bleeding in small pictures.
    constexpr int kFlags = SWS_BICUBIC | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP | SWS_ACCURATE_RND;
    // Ownership of the old context passes to sws_getCachedContext, which reuses it when sizes,
    // formats and flags match and otherwise frees it and makes a new one; releasing before and
    // resetting after keeps the member from holding a freed pointer.
    SwsContext* context = library->sws_getCachedContext(
        static_cast<SwsContext*>(m_context.release()), image.width, image.height, AV_PIX_FMT_RGB24,
        width, height, AV_PIX_FMT_RGB24, kFlags, nullptr, nullptr, nullptr);
    m_context.reset(context);
    if (!context)
        return MakeError(ErrorCode::kInternal, "scaling: cannot create a scaling context");
    RgbImage scaled;
    scaled.width = width;
    scaled.height = height;
    // Rows are packed with no padding, three bytes a pixel, so a 640 by 480 target needs 921600
    // bytes; the product is taken in size_t rather than int.
    scaled.pixels.resize(static_cast<size_t>(width) * height * 3);
    // RGB24 is one packed plane, so only the first plane and stride are used.
    const uint8_t* sourcePlanes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
    const int sourceStrides[4] = {image.width * 3, 0, 0, 0};
    uint8_t* targetPlanes[4] = {scaled.pixels.data(), nullptr, nullptr, nullptr};
    const int targetStrides[4] = {width * 3, 0, 0, 0};
    // The whole source goes in as one slice from row 0, so a complete run reports height output
    // rows.
    if (library->sws_scale(context, sourcePlanes, sourceStrides, 0, image.height, targetPlanes,
                  targetStrides) != height) {
        return MakeError(ErrorCode::kInternal, "scaling: the scaler wrote fewer rows than asked");
    }
    return scaled;
}
