// Where the template preview picture goes in its frame.
#pragma once

#include "LayoutRect.h"

/// The rectangle of a `pictureWidth` x `pictureHeight` preview in a frame of the given size:
/// fitted into the frame keeping its shape; a picture taller than wide is centred horizontally
/// at the top, any other is centred vertically at the left edge. An empty rectangle when the
/// picture or the frame has no height.
LayoutRect PlaceTemplatePreview(int pictureWidth, int pictureHeight, int frameWidth,
                                int frameHeight);
