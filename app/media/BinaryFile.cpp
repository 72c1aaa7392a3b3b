// POSIX reads and writes; the file is sized first so one read suffices.
#include "BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "UniqueFd.h"

namespace {

Error IoError(ErrorCode code, const std::string& path, const char* what) {
    return MakeError(code, path + ": " + what + " (" + std::strerror(errno) + ")");
}

}  // namespace

Result<std::string_view> ReadBinaryFileInto(const std::string& path, std::string& buffer) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return IoError(ErrorCode::kNotFound, path, "cannot open");
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return IoError(ErrorCode::kIoError, path, "cannot read its size");
    if (!S_ISREG(status.st_mode))
        return MakeError(ErrorCode::kInvalidArgument, path + ": not a file");
    // One byte more than the size, so the end of the file is seen in the same pass.
    const size_t expected = static_cast<size_t>(status.st_size) + 1;
    if (buffer.size() < expected) buffer.resize(expected);
    size_t done = 0;
    while (true) {
        if (done == buffer.size()) buffer.resize(buffer.size() + 65536);  // the file grew
        const ssize_t count = ::read(file.get(), buffer.data() + done, buffer.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return IoError(ErrorCode::kIoError, path, "cannot read");
        if (count == 0) break;
        done += static_cast<size_t>(count);
    }
    return std::string_view(buffer.data(), done);
}

Result<std::string> ReadBinaryFile(const std::string& path) {
    std::string buffer;
    ASSIGN_OR_RETURN(const std::string_view bytes, ReadBinaryFileInto(path, buffer));
    buffer.resize(bytes.size());
    return buffer;
}

Status WriteBinaryFile(const std::string& path, std::string_view bytes) {
    return WriteBinaryFileParts(path, {bytes});
}

Status WriteBinaryFileParts(const std::string& path, const std::vector<std::string_view>& parts) {
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file) return IoError(ErrorCode::kIoError, path, "cannot create");
    for (std::string_view part : parts) {
        size_t done = 0;
        while (done < part.size()) {
            const ssize_t count = ::write(file.get(), part.data() + done, part.size() - done);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) return IoError(ErrorCode::kIoError, path, "cannot write");
            done += static_cast<size_t>(count);
        }
    }
    if (::close(file.release()) != 0) return IoError(ErrorCode::kIoError, path, "cannot close");
    return OkStatus();
}

Status CopyBinaryFile(const std::string& source, const std::string& target) {
    std::error_code error;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        return MakeError(ErrorCode::kIoError,
                         "cannot copy " + source + " to " + target + ": " + error.message());
    return OkStatus();
}
