// The ".sent" record beside a gallery package: four text lines.
#include "SentPackage.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FileUtils.h"

namespace {

constexpr size_t kMaxRecordSize = 64 * 1024;

/// The value of a line "key value", or none when the line has another key.
std::optional<std::string> Value(const std::string& line, const std::string& key) {
    if (line.compare(0, key.size() + 1, key + " ") != 0) return std::nullopt;
    return line.substr(key.size() + 1);
}

}  // namespace

std::string SentRecordPath(const std::string& packagePath) {
    return packagePath + ".sent";
}

std::optional<SentPackage> ReadSentRecord(const std::string& path) {
    const int64_t size = GetFileSize64(path);
    if (size <= 0 || size > static_cast<int64_t>(kMaxRecordSize)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string lines[4];
    for (std::string& line : lines) {
        if (!std::getline(in, line)) return std::nullopt;
    }
    std::string extra;
    if (std::getline(in, extra)) return std::nullopt;
    const std::optional<std::string> digest = Value(lines[0], "sha256");
    const std::optional<std::string> sizeText = Value(lines[1], "size");
    const std::optional<std::string> url = Value(lines[2], "url");
    const std::optional<std::string> name = Value(lines[3], "name");
    if (!digest || !sizeText || !url || !name || sizeText->empty() ||
        sizeText->find_first_not_of("0123456789") != std::string::npos || sizeText->size() > 18)
        return std::nullopt;
    return SentPackage{*digest, std::stoll(*sizeText), *url, *name};
}

Status WriteSentRecord(const std::string& path, const SentPackage& sent) {
    for (const std::string* value : {&sent.digest, &sent.url, &sent.nameToken}) {
        if (value->find('\n') != std::string::npos)
            return MakeError(ErrorCode::kInvalidArgument, path + ": a value holds a line break");
    }
    std::ostringstream text;
    text << "sha256 " << sent.digest << "\nsize " << sent.size << "\nurl " << sent.url << "\nname "
         << sent.nameToken << "\n";
    return WriteFileAtomically(path, text.str(), 0600);
}

Status DeleteSentRecord(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return MakeError(ErrorCode::kIoError,
                         path + ": cannot be deleted: " + std::strerror(errno));
    return OkStatus();
}
