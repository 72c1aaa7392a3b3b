// The ".sent" record beside a gallery package: five text lines (four in earlier versions).
#include "SentPackage.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FileUtils.h"
#include "PosixIo.h"

namespace {

// A record is a few short lines; an empty file or one over 64 KiB is refused before it is opened.
constexpr size_t kMaxRecordSize = 64 * 1024;
constexpr size_t kPublishIdBytes = 16;

/// The value of a line "key value", or none when the line has another key.
std::optional<std::string> Value(const std::string& line, const std::string& key) {
    // Matches the key with its space, so "sizes 5" is not "size"; the value may be empty.
    if (line.compare(0, key.size() + 1, key + " ") != 0) return std::nullopt;
    return line.substr(key.size() + 1);
}

// Only lowercase hexadecimal digits pass; uppercase ones fail.
bool IsPublishId(const std::string& text) {
    return text.size() == kPublishIdBytes * 2 &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

Result<std::string> NewPublishId() {
    return RandomHex(kPublishIdBytes);
}

std::string SentRecordPath(const std::string& packagePath) {
    return packagePath + ".sent";
}

std::optional<SentPackage> ReadSentRecord(const std::string& path) {
    const int64_t size = GetFileSize64(path);
    if (size <= 0 || size > static_cast<int64_t>(kMaxRecordSize)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string lines[5];
    size_t count = 0;
    while (count < 5 && std::getline(in, lines[count])) ++count;
    std::string extra;
    // Fewer than four lines, or any line after a fifth, makes the file not a record.
    if (count < 4 || std::getline(in, extra)) return std::nullopt;
    // An empty id stands for a four-line record, so the dereference below always has a value.
    std::optional<std::string> publishId = std::string();
    if (count == 5) {
        publishId = Value(lines[4], "publish");
        if (!publishId || !IsPublishId(*publishId)) return std::nullopt;
    }
    const std::optional<std::string> digest = Value(lines[0], "sha256");
    const std::optional<std::string> sizeText = Value(lines[1], "size");
    const std::optional<std::string> url = Value(lines[2], "url");
    const std::optional<std::string> name = Value(lines[3], "name");
    // At most 18 digits keeps std::stoll in range: 999999999999999999 is below the int64_t maximum
    // of about 9.22e18.
    if (!digest || !sizeText || !url || !name || sizeText->empty() ||
        sizeText->find_first_not_of("0123456789") != std::string::npos || sizeText->size() > 18)
        return std::nullopt;
    return SentPackage{*digest, std::stoll(*sizeText), *url, *name, *publishId};
}

// A line break in any value would shift the lines ReadSentRecord counts, so such values are
// refused.
Status WriteSentRecord(const std::string& path, const SentPackage& sent) {
    if (!sent.publishId.empty() && !IsPublishId(sent.publishId))
        return MakeError(ErrorCode::kInvalidArgument, path + ": no publish id");
    for (const std::string* value : {&sent.digest, &sent.url, &sent.nameToken}) {
        if (value->find('\n') != std::string::npos)
            return MakeError(ErrorCode::kInvalidArgument, path + ": a value holds a line break");
    }
    std::ostringstream text;
    text << "sha256 " << sent.digest << "\nsize " << sent.size << "\nurl " << sent.url << "\nname "
         << sent.nameToken << "\n";
    // An empty publish id writes the four-line form, which never resumes.
    if (!sent.publishId.empty()) text << "publish " << sent.publishId << "\n";
    // The 0600 mode limits the file to its owner.
    return WriteFileAtomically(path, text.str(), 0600);
}

Status DeleteSentRecord(const std::string& path) {
    // ENOENT counts as deleted, so deleting twice succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return MakeError(ErrorCode::kIoError,
                         path + ": cannot be deleted: " + std::strerror(errno));
    return OkStatus();
}
