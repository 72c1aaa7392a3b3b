// FitSize in double precision, bound by the width only when the box is narrower than the picture.
#include "FitSize.h"

#include <cmath>
#include <limits>

namespace {

// Truncation towards zero; values past the 32-bit range (absurd boxes) stop at its ends.
int32_t Truncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

void FitSize(int32_t sourceWidth, int32_t sourceHeight, int32_t boxWidth, int32_t boxHeight,
             int32_t& resultWidth, int32_t& resultHeight) {
    if (sourceHeight <= 0 || boxHeight <= 0) return;
    const double ratio = static_cast<double>(sourceWidth) / static_cast<double>(sourceHeight);
    if (static_cast<double>(boxWidth) / static_cast<double>(boxHeight) < ratio) {
        resultWidth = boxWidth;
        resultHeight = Truncate(boxWidth / ratio);
    } else {
        resultWidth = Truncate(boxHeight * ratio);
        resultHeight = boxHeight;
    }
}
