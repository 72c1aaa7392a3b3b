// The preview's rectangle: the fitting rule of the picture sizes, then centred on one axis.
#include "TemplatePreview.h"

#include "FitSize.h"

LayoutRect PlaceTemplatePreview(int pictureWidth, int pictureHeight, int frameWidth,
                                int frameHeight) {
    int32_t width = 0;
    int32_t height = 0;
    FitSize(pictureWidth, pictureHeight, frameWidth, frameHeight, width, height);
    if (width <= 0 || height <= 0) return {};
    if (height > width) return {(frameWidth - width) / 2, 0, width, height};
    return {0, (frameHeight - height) / 2, width, height};
}
