// The preview picture of a clip: its first frame as JPEG, or the stock clip picture.
#pragma once

#include <functional>
#include <string>

/// Decodes the clip's first frame (giving up after a few seconds) and writes it as a 24-bit bitmap
/// file to `bitmapPath`. 0 when a frame was had, -1 when none could be (no bitmap is written then).
int GrabFirstFrame(const std::string& clipPath, const std::string& bitmapPath);

/// Makes the clip's preview picture in `outputFolder` (ending in '/'), named after the clip's file
/// name up to its last "." with ".jpg": the first frame (through the bitmap of the same stem, which
/// is deleted afterwards), or a copy of `programFolder` + "html/video.jpg" when no frame could be
/// had. Returns the preview's path, whether or not it could be made. `onGrabFailure` is called
/// when the grab itself broke down (not for a clip that simply has no frame).
std::string PreviewFromMovie(const std::string& clipPath, const std::string& outputFolder,
                             const std::string& programFolder,
                             const std::function<void()>& onGrabFailure);
