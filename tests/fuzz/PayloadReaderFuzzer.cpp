// libFuzzer target: the payload archive reader on any bytes never crashes, never reads past the
// input and never hands out a name that could leave the target folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ByteSource.h"
#include "PayloadArchiveReader.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Every entry name that reaches the unpacker must stay below the target folder.
void CheckRelativePath(const PayloadEntryHeader& entry) {
    const std::string_view path = entry.relativePath;
    Require(!path.empty() && path.front() != '/');
    Require(entry.isFolder == (path.back() == '/'));
    const std::string_view body = entry.isFolder ? path.substr(0, path.size() - 1) : path;
    size_t start = 0;
    while (start <= body.size()) {
        const size_t end = std::min(body.find('/', start), body.size());
        const std::string_view component = body.substr(start, end - start);
        Require(!component.empty() && component != "." && component != "..");
        for (const unsigned char c : component) Require(c >= 0x20 && c != 0x7F);
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemoryByteSource source(std::string_view(reinterpret_cast<const char*>(data), size));
    CPayloadArchiveReader reader(source);
    for (size_t index = 0;; ++index) {
        auto next = reader.Next();
        if (!next.ok() || !next.value()) break;
        const PayloadEntryHeader& entry = *next.value();
        CheckRelativePath(entry);
        Require(entry.size <= size);
        if (index % 2 == 0) continue;  // every other entry's data is skipped by Next
        uint64_t received = 0;
        const Status read = reader.ReadData([&](const char*, size_t piece) {
            received += piece;
            return OkStatus();
        });
        if (!read.ok()) break;
        Require(received == entry.size);
    }
    return 0;
}
