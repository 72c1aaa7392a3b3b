// Where a photo and a clip's video go inside their preview controls.
#pragma once

#include <cstdint>

#include "LayoutRect.h"

/// A rectangle in a control's client pixels.
using PreviewRect = LayoutRect;

/// The photo of `photoWidth` x `photoHeight` (already turned) fitted into the preview's client
/// box with its shape kept (enlarging, truncating). A fitted picture taller than wide is centred
/// horizontally at the top; any other is centred vertically at the left edge (halves truncated).
/// An empty photo or box, or a picture that fits to no pixels, gives an empty rectangle.
PreviewRect PlacePhotoInPreview(int32_t photoWidth, int32_t photoHeight, int32_t boxWidth,
                                int32_t boxHeight);

/// The video window in a host of `hostWidth` x `hostHeight` for the aspect (width / height):
/// when the host is relatively narrower the full width, height = width / aspect truncated and
/// centred vertically; otherwise the full height, width = height * aspect truncated and centred
/// horizontally. An aspect of 0 or less, or an empty host, gives the whole host.
PreviewRect FitVideoInHost(int32_t hostWidth, int32_t hostHeight, double aspect);
