// The info text: the JPEG header is read from the file's start, never the whole picture.
#include "FileInfoText.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "Album.h"
#include "FileUtils.h"
#include "JpegCodec.h"
#include "ProductClient.h"
#include "UniqueFd.h"

namespace {

std::string Text(const CProductClient* texts, const std::string& key) {
    return texts ? texts->GetText(key) : key;
}

// Reads up to `limit` bytes from the start of the file.
std::string ReadFileStart(const std::string& path, size_t limit) {
    std::string bytes;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return bytes;
    bytes.resize(limit);
    size_t filled = 0;
    while (filled < limit) {
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, limit - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

// The stored size from the header. Headers usually fit in the first 64 KiB; a picture with a
// large preview or profile in front of its frame header is read further, up to 16 MiB.
JpegInfo ReadJpegSize(const std::string& path, int64_t fileSize) {
    CJpegCodec codec;
    for (size_t limit = 64 * 1024;; limit *= 16) {
        const std::string start = ReadFileStart(path, limit);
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
