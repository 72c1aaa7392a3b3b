// Sources of bytes that the binary readers take, so tests and fuzzers can feed them memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Result.h"

/// A forward-only stream of bytes of known total size.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    /// Reads up to `size` bytes into `buffer`; 0 means the end. Errors are reported as failures.
    virtual Result<size_t> Read(void* buffer, size_t size) = 0;
    /// The bytes not yet read.
    virtual uint64_t Remaining() const = 0;
};

/// Bytes held in memory (not owned: the caller keeps them alive).
class CMemoryByteSource final : public IByteSource {
public:
    explicit CMemoryByteSource(std::string_view bytes) : m_bytes(bytes) {}
    Result<size_t> Read(void* buffer, size_t size) override;
    uint64_t Remaining() const override { return m_bytes.size() - m_position; }

private:
    std::string_view m_bytes;
    size_t m_position = 0;
};

/// A regular file read through its descriptor, from its start to the size it had when opened.
class CFileByteSource final : public IByteSource {
public:
    /// Opens `path` for reading; fails with a message naming the file.
    static Result<std::unique_ptr<CFileByteSource>> Open(const std::string& path);
    ~CFileByteSource() override;
    CFileByteSource(const CFileByteSource&) = delete;
    CFileByteSource& operator=(const CFileByteSource&) = delete;

    Result<size_t> Read(void* buffer, size_t size) override;
    uint64_t Remaining() const override { return m_remaining; }
    /// The descriptor, for copies that the kernel can do (copy_file_range).
    int Descriptor() const { return m_fd; }
    /// Tells the source that `count` bytes were consumed straight from the descriptor.
    void Skipped(uint64_t count) { m_remaining -= count; }

private:
    CFileByteSource(int fd, uint64_t size, std::string path)
        : m_fd(fd), m_remaining(size), m_path(std::move(path)) {}
    int m_fd;
    uint64_t m_remaining;
    std::string m_path;
};
