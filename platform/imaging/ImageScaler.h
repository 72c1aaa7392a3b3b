// Scaling of RGB pictures with a bicubic filter that widens itself when shrinking.
#pragma once

#include <cstdint>
#include <memory>

#include "Result.h"
#include "RgbImage.h"

/// Scales pictures to any size, up or down. Keeps its scaling context between calls of the same
/// sizes. Not shared between threads.
class CImageScaler {
public:
    CImageScaler();
    ~CImageScaler();
    CImageScaler(const CImageScaler&) = delete;
    CImageScaler& operator=(const CImageScaler&) = delete;

    /// The picture scaled to exactly `width` x `height` (both at least 1).
    Result<RgbImage> Scale(const RgbImage& image, int32_t width, int32_t height);

    /// Frees a scaling context.
    struct ContextDeleter {
        void operator()(void* context) const;
    };

private:
    std::unique_ptr<void, ContextDeleter> m_context;
};
