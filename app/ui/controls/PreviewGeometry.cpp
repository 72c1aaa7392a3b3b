// Photo placement after the fitting rule, and the video window's fit for the clip's aspect.
#include "PreviewGeometry.h"

#include "FitSize.h"

PreviewRect PlacePhotoInPreview(int32_t photoWidth, int32_t photoHeight, int32_t boxWidth,
                                int32_t boxHeight) {
    // A zero or negative size in either the photo or the box returns the empty rectangle before
    // any fitting is tried.
    if (photoWidth <= 0 || photoHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    PreviewRect rect;
    FitSize(photoWidth, photoHeight, boxWidth, boxHeight, rect.width, rect.height);
    if (rect.width <= 0 || rect.height <= 0) return {};
    // Only one axis is centred. A 300 x 400 fit in a 500 x 400 box gets x = (500 - 300) / 2 = 100
    // and keeps y as initialised. A square fit takes the vertical branch.
    if (rect.height > rect.width) {
        rect.x = (boxWidth - rect.width) / 2;
    } else {
        rect.y = (boxHeight - rect.height) / 2;
    }
    return rect;
}

PreviewRect FitVideoInHost(int32_t hostWidth, int32_t hostHeight, double aspect) {
    PreviewRect rect{0, 0, hostWidth, hostHeight};
    if (aspect <= 0.0 || hostWidth <= 0 || hostHeight <= 0) return rect;
    // Compares the host's shape with the clip's. A 640 x 480 host (1.33) with aspect 16/9 (1.78)
    // keeps width 640 and gets height 360 and y = 60.
    if (static_cast<double>(hostWidth) / hostHeight < aspect) {
        rect.height = static_cast<int32_t>(hostWidth / aspect);
        rect.y = (hostHeight - rect.height) / 2;
    } else {
        rect.width = static_cast<int32_t>(hostHeight * aspect);
        rect.x = (hostWidth - rect.width) / 2;
    }
    return rect;
}
