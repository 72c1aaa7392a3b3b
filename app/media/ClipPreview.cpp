// Grab, bitmap, JPEG; the stock picture stands in when any step before the JPEG fails.
#include "ClipPreview.h"

#include <chrono>
#include <exception>
#include <thread>

#include <unistd.h>

#include "BinaryFile.h"
#include "BitmapFile.h"
#include "FileUtils.h"
#include "FirstFrame.h"
#include "JpegCodec.h"

namespace {

// Long enough for any sane clip's first frame; bounded so a broken clip cannot hold the run.
constexpr std::chrono::seconds kGrabTimeLimit{10};
// Quality of the preview JPEG; the picture sizes are made from it afterwards.
constexpr int32_t kPreviewQuality = 90;
// The wait after a grab that threw, before the bitmap is looked for.
constexpr std::chrono::milliseconds kPauseAfterFailure{1000};

// "/a/b/clip.mp4" gives "clip", and "x.y.avi" gives "x.y"; a name with no dot gives "", so the
// files become ".bmp" and ".jpg".
std::string ClipBaseName(const std::string& clipPath) {
    const size_t slash = clipPath.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? clipPath : clipPath.substr(slash + 1);
    const size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? std::string() : fileName.substr(0, dot);
}

// Any step that fails returns silently and writes no preview, which leaves the copy of the stock
// picture to PreviewFromMovie.
void BitmapToJpeg(const std::string& bitmapPath, const std::string& previewPath) {
    auto bytes = ReadBinaryFile(bitmapPath);
    if (!bytes.ok()) return;
    auto image = ReadBitmapFile(bytes.value());
    if (!image.ok()) return;
    CJpegCodec codec;
    auto jpeg = codec.Encode(image.value(), kPreviewQuality);
    if (jpeg.ok()) (void)WriteBinaryFile(previewPath, jpeg.value());
}

}  // namespace

// A failed write is ignored and still returns 0; callers judge success by the bitmap's size on
// disk.
int GrabFirstFrame(const std::string& clipPath, const std::string& bitmapPath) {
    if (clipPath.empty()) return -1;
    auto frame = DecodeFirstFrame(clipPath, kGrabTimeLimit);
    if (!frame.ok()) return -1;
    (void)WriteBinaryFile(bitmapPath, MakeBitmapFile(frame.value().width, frame.value().height,
                                                     frame.value().pixels));
    return 0;
}

std::string PreviewFromMovie(const std::string& clipPath, const std::string& outputFolder,
                             const std::string& programFolder,
                             const std::function<void()>& onGrabFailure) {
    // outputFolder is joined without a separator, so it must end in '/'.
    const std::string stem = outputFolder + ClipBaseName(clipPath);
    const std::string bitmapPath = stem + ".bmp";
    const std::string previewPath = stem + ".jpg";
    try {
        // The return value is ignored; whether a frame was had is read from the bitmap file below.
        GrabFirstFrame(clipPath, bitmapPath);
    } catch (const std::exception&) {
        if (onGrabFailure) onGrabFailure();
        std::this_thread::sleep_for(kPauseAfterFailure);
    }
    // The bitmap is deleted whether or not the JPEG could be made.
    if (GetFileSize64(bitmapPath) > 0) {
        BitmapToJpeg(bitmapPath, previewPath);
        ::unlink(bitmapPath.c_str());
    }
    // The stock picture is used only when GetFileSize64 reports below zero for the preview.
    if (GetFileSize64(previewPath) < 0) {
        (void)CopyBinaryFile(programFolder + "html/video.jpg", previewPath);
    }
    // The path is returned even when neither the JPEG nor the copy was written.
    return previewPath;
}
