// The fitting rule: the size that fills a box keeping the picture's shape.
#pragma once

#include <cstdint>

/// Fits `sourceWidth` x `sourceHeight` into the box, enlarging small pictures, truncating (never
/// rounding). With a source or box height of 0 or less the results are left as they were.
void FitSize(int32_t sourceWidth, int32_t sourceHeight, int32_t boxWidth, int32_t boxHeight,
             int32_t& resultWidth, int32_t& resultHeight);
