// The info text: the JPEG header is read from the file's start, never the whole picture.
#include "FileInfoText.h"

#include <algorithm>
#include <cctype>

#include "Album.h"
#include "FileUtils.h"
#include "JpegCodec.h"
#include "ProductClient.h"

namespace {

std::string Text(const CProductClient* texts, const std::string& key) {
    return texts ? texts->GetText(key) : key;
}

// The stored size from the header. Headers usually fit in the first 64 KiB; a picture with a
// large preview or profile in front of its frame header is read further, up to 16 MiB.
JpegInfo ReadJpegSize(const std::string& path, int64_t fileSize) {
    CJpegCodec codec;
    for (size_t limit = 64 * 1024;; limit *= 16) {
        Result<std::string> read = ReadRegularFile(path, limit);
        const std::string start = read.ok() ? std::move(read).value() : std::string();
        Result<JpegInfo> info = codec.ReadInfo(start);
        if (info.ok()) return info.value();
        if (fileSize < 0 || start.size() >= static_cast<uint64_t>(fileSize) ||
            limit >= 16 * 1024 * 1024)
            return {};
    }
}

}  // namespace

std::string GetFileInfoText(const std::string& path, int32_t clipWidth, int32_t clipHeight,
                            const CProductClient* texts) {
    const int64_t size = GetFileSize64(path);
    int64_t width = clipWidth;
    int64_t height = clipHeight;
    if (IsPhotoPath(path)) {
        const JpegInfo info = size > 0 ? ReadJpegSize(path, size) : JpegInfo{};
        width = info.width;
        height = info.height;
    }
    std::string text = path;
    text += "\r\n";
    text += Text(texts, "Size: ");
    text += CProductClient::IntToString(size);
    text += "b ";
    text += Text(texts, "Width: ");
    text += CProductClient::IntToString(width);
    text += Text(texts, " Height: ");
    text += CProductClient::IntToString(height);
    return text;
}
