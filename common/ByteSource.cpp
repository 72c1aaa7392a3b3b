// Memory and file byte sources.
#include "ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

Result<size_t> CMemoryByteSource::Read(void* buffer, size_t size) {
    // Clamps the copy to the bytes left, so m_position never passes the end and an exhausted
    // source returns 0; e.g. 10 bytes at position 8, asked for 4, gives 2.
    const size_t count = std::min<size_t>(size, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return count;
}

Result<std::unique_ptr<CFileByteSource>> CFileByteSource::Open(const std::string& path) {
    // Non-blocking, so a pipe at the path cannot hold the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return MakeError(ErrorCode::kNotFound, path + ": cannot open: " + std::strerror(errno));
    }
    struct stat st {};
    // Only regular files pass, so st_size is a byte count that Read can count down; the descriptor
    // is closed before the error returns.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return MakeError(ErrorCode::kInvalidArgument, path + ": not a regular file");
    }
    return std::unique_ptr<CFileByteSource>(
        new CFileByteSource(fd, static_cast<uint64_t>(st.st_size), path));
}

CFileByteSource::~CFileByteSource() { ::close(m_fd); }

Result<size_t> CFileByteSource::Read(void* buffer, size_t size) {
    // Clamping to m_remaining stops reading at the size seen by Open, so bytes appended later are
    // never returned.
    size = static_cast<size_t>(std::min<uint64_t>(size, m_remaining));
    if (size == 0) return size_t{0};
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            return MakeError(ErrorCode::kIoError, m_path + ": read failed: " + std::strerror(errno));
        }
        // An end of file while bytes are still expected means the file shrank after Open; this is
        // reported instead of passing 0 on as the end.
        if (got == 0) {
            return MakeError(ErrorCode::kDataLoss, m_path + ": file became shorter while read");
        }
        m_remaining -= static_cast<uint64_t>(got);
        return static_cast<size_t>(got);
    }
}
