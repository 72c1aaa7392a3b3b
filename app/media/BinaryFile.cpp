// POSIX reads and writes of regular files only; the file is sized first so one read suffices.
#include "BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "UniqueFd.h"

namespace {

// strerror(errno) is read at call time, so this must be called right after the failing system
// call, before anything else can change errno.
Error IoError(ErrorCode code, const std::string& path, const char* what) {
    return MakeError(code, path + ": " + what + " (" + std::strerror(errno) + ")");
}

// Opens a regular file for reading. Opening without waiting keeps a pipe without a writer from
// holding the caller; anything but a regular file is refused before a byte is read.
Result<UniqueFd> OpenRegularFile(const std::string& path, struct stat& status) {
    // O_NONBLOCK stops a FIFO without a writer from blocking the open, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) return IoError(ErrorCode::kNotFound, path, "cannot open");
    if (::fstat(file.get(), &status) != 0)
        return IoError(ErrorCode::kIoError, path, "cannot read its size");
    // The type check uses fstat on the descriptor that was opened, so the file checked is the same
    // one that gets read.
    if (!S_ISREG(status.st_mode))
        return MakeError(ErrorCode::kInvalidArgument, path + ": not a regular file");
    return file;
}

// Reads until the end of the file or until `buffer` is full; the count read.
Result<size_t> ReadUpTo(int file, const std::string& path, char* buffer, size_t size) {
    size_t done = 0;
    // Loops because read may return fewer bytes than asked for. EINTR is retried, and a return of
    // 0 means the end of the file, so fewer than `size` bytes can come back.
    while (done < size) {
        const ssize_t count = ::read(file, buffer + done, size - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return IoError(ErrorCode::kIoError, path, "cannot read");
        if (count == 0) break;
        done += static_cast<size_t>(count);
    }
    return done;
}

Error TooLarge(const std::string& path, uint64_t size, uint64_t maxBytes) {
    return MakeError(ErrorCode::kOutOfRange, path + ": too large (" + std::to_string(size) +
                                                 " bytes, more than " + std::to_string(maxBytes) +
                                                 ")");
}

}  // namespace

// Reads into one byte more than the size that fstat reported. For a 100-byte file the buffer is at
// least 101 bytes, the read stops at 100, and 100 < 101 proves the end was reached.
Result<std::string_view> ReadBinaryFileInto(const std::string& path, std::string& buffer,
                                            uint64_t maxBytes) {
    struct stat status {};
    ASSIGN_OR_RETURN(UniqueFd file, OpenRegularFile(path, status));
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    if (size > maxBytes) return TooLarge(path, size, maxBytes);
    // One byte more than the size, so the end of the file is seen in the same pass.
    const size_t expected = static_cast<size_t>(size) + 1;
    // The buffer is never shrunk, and all of its current size is offered to the read, which can be
    // more than `expected` when an earlier call left it larger.
    if (buffer.size() < expected) buffer.resize(expected);
    size_t done = 0;
    while (true) {
        ASSIGN_OR_RETURN(const size_t count,
                         ReadUpTo(file.get(), path, buffer.data() + done, buffer.size() - done));
        done += count;
        // A short fill means the end of the file came before the buffer was full, so the whole
        // file is in hand.
        if (done < buffer.size()) break;
        // The file grew while it was read.
        if (done > maxBytes) return TooLarge(path, done, maxBytes);
        // The buffer filled completely, so the file grew after fstat. The read goes on in steps of
        // 64 KiB until a short fill shows the end.
        buffer.resize(buffer.size() + 65536);
    }
    // Catches growth that still fit inside a buffer left large by an earlier call, which the size
    // check before the read could not see.
    if (done > maxBytes) return TooLarge(path, done, maxBytes);
    return std::string_view(buffer.data(), done);
}

// Unlike ReadBinaryFileInto, this reads in a single pass into memory it does not own, and it
// cannot grow that memory.
Result<std::string_view> ReadBinaryFileWith(const std::string& path, uint64_t maxBytes,
                                            const std::function<char*(size_t)>& bufferOfSize) {
    struct stat status {};
    ASSIGN_OR_RETURN(UniqueFd file, OpenRegularFile(path, status));
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    if (size > maxBytes) return TooLarge(path, size, maxBytes);
    // One byte more than the size, so the end of the file is seen in the same pass.
    const size_t capacity = static_cast<size_t>(size) + 1;
    // The callback is asked exactly once. A null result is reported as kInternal before any read
    // is made.
    char* buffer = bufferOfSize(capacity);
    if (!buffer) return MakeError(ErrorCode::kInternal, path + ": no memory to read it into");
    ASSIGN_OR_RETURN(const size_t done, ReadUpTo(file.get(), path, buffer, capacity));
    // Filling all size + 1 bytes means at least one byte was written after fstat, so the result
    // would be cut short; it is refused instead.
    if (done == capacity)
        return MakeError(ErrorCode::kIoError, path + ": the file grew while it was read");
    return std::string_view(buffer, done);
}

// No size limit applies here; at most `count` bytes are read whatever the file's size, and count 0
// gives an empty view.
Result<std::string_view> ReadBinaryFileStart(const std::string& path, size_t count,
                                             std::string& buffer) {
    struct stat status {};
    ASSIGN_OR_RETURN(UniqueFd file, OpenRegularFile(path, status));
    if (buffer.size() < count) buffer.resize(count);
    ASSIGN_OR_RETURN(const size_t done, ReadUpTo(file.get(), path, buffer.data(), count));
    return std::string_view(buffer.data(), done);
}

Result<std::string> ReadBinaryFile(const std::string& path, uint64_t maxBytes) {
    std::string buffer;
    ASSIGN_OR_RETURN(const std::string_view bytes, ReadBinaryFileInto(path, buffer, maxBytes));
    // The buffer holds at least one byte beyond the file, so it is trimmed to the bytes actually
    // read before it is returned.
    buffer.resize(bytes.size());
    return buffer;
}

Status WriteBinaryFile(const std::string& path, std::string_view bytes) {
    return WriteBinaryFileParts(path, {bytes});
}

Status WriteBinaryFileParts(const std::string& path, const std::vector<std::string_view>& parts) {
    // O_TRUNC empties an existing file before writing. A new file gets mode 0644, as reduced by
    // the process umask.
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file) return IoError(ErrorCode::kIoError, path, "cannot create");
    for (std::string_view part : parts) {
        size_t done = 0;
        while (done < part.size()) {
            const ssize_t count = ::write(file.get(), part.data() + done, part.size() - done);
            if (count < 0 && errno == EINTR) continue;
            // A write that returns 0 counts as a failure, so the loop cannot spin without making
            // progress.
            if (count <= 0) return IoError(ErrorCode::kIoError, path, "cannot write");
            done += static_cast<size_t>(count);
        }
    }
    // release() hands the descriptor to close so that UniqueFd does not close it a second time. A
    // close failure is reported, since a delayed write error can first show there.
    if (::close(file.release()) != 0) return IoError(ErrorCode::kIoError, path, "cannot close");
    return OkStatus();
}

Status CopyBinaryFile(const std::string& source, const std::string& target) {
    struct stat status {};
    // The file type is refused only when stat succeeds. When stat fails, copy_file below reports
    // the error for the missing or unreadable source.
    if (::stat(source.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return MakeError(ErrorCode::kInvalidArgument, source + ": not a regular file");
    std::error_code error;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        return MakeError(ErrorCode::kIoError,
                         "cannot copy " + source + " to " + target + ": " + error.message());
    return OkStatus();
}
