// Top-level boxes walked with small reads; the movie box read whole and followed down to each
// track's handler (trak/mdia/hdlr) and sample description (trak/mdia/minf/stbl/stsd).
#include "IsoMediaFrameSize.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "UniqueFd.h"

namespace {

// The movie box holds every track's sample tables: hours of video take a few megabytes.
constexpr uint64_t kMovieBoxLimit = 64u << 20;
// A visual sample entry: box header 8, reserved 6, data reference 2, pre-defined and reserved 16,
// then width and height of 16 bits each.
constexpr size_t kVisualEntryWidthAt = 32;
constexpr size_t kVisualEntryMinimum = 36;

uint32_t Read16(std::string_view bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (uint32_t{p[0]} << 8) | p[1];
}

uint32_t Read32(std::string_view bytes, size_t at) {
    return (Read16(bytes, at) << 16) | Read16(bytes, at + 2);
}

uint64_t Read64(std::string_view bytes, size_t at) {
    return (uint64_t{Read32(bytes, at)} << 32) | Read32(bytes, at + 4);
}

struct BoxHeader {
    std::string_view type;
    uint64_t headerSize = 0;
    uint64_t boxSize = 0;
};

// The header at the start of `bytes` of a box that may take up to `room` bytes (a size of 0 means
// all of them). Nothing when it is cut, its type is no four printable characters, or its size does
// not fit.
std::optional<BoxHeader> ParseHeader(std::string_view bytes, uint64_t room) {
    if (bytes.size() < 8) return std::nullopt;
    BoxHeader header{bytes.substr(4, 4), 8, Read32(bytes, 0)};
    for (const char c : header.type) {
        if (c < 0x20 || c > 0x7e) return std::nullopt;
    }
    if (header.boxSize == 1) {
        if (bytes.size() < 16) return std::nullopt;
        header.headerSize = 16;
        header.boxSize = Read64(bytes, 8);
    } else if (header.boxSize == 0) {
        header.boxSize = room;
    }
    if (header.boxSize < header.headerSize || header.boxSize > room) return std::nullopt;
    return header;
}

struct Box {
    std::string_view type;
    std::string_view body;
};

// The boxes of a byte range one after the other.
class BoxList {
public:
    explicit BoxList(std::string_view bytes) : m_rest(bytes) {}

    /// The next box; false at the end, and false with malformed() for one that does not fit.
    bool Next(Box& box) {
        if (m_rest.empty()) return false;
        const std::optional<BoxHeader> header = ParseHeader(m_rest, m_rest.size());
        if (!header) {
            m_malformed = true;
            return false;
        }
        box.type = header->type;
        box.body = m_rest.substr(header->headerSize, header->boxSize - header->headerSize);
        m_rest.remove_prefix(header->boxSize);
        return true;
    }
    bool malformed() const { return m_malformed; }

private:
    std::string_view m_rest;
    bool m_malformed = false;
};

// The body of the first child box of that type; nothing when there is none or the list breaks.
std::optional<std::string_view> Child(std::optional<std::string_view> parent,
                                      std::string_view type) {
    if (!parent) return std::nullopt;
    BoxList boxes(*parent);
    for (Box box; boxes.Next(box);) {
        if (box.type == type) return box.body;
    }
    return std::nullopt;
}

enum class TrackKind { kOther, kVideo, kUnreadable };

TrackKind ReadTrack(std::string_view track, StatedFrameSize& size) {
    const std::optional<std::string_view> media = Child(track, "mdia");
    const std::optional<std::string_view> handler = Child(media, "hdlr");
    // Version and flags, then the pre-defined (QuickTime: component type) field, then the type.
    if (!handler || handler->size() < 12) return TrackKind::kUnreadable;
    if (handler->substr(8, 4) != "vide") return TrackKind::kOther;
    const std::optional<std::string_view> descriptions =
        Child(Child(Child(media, "minf"), "stbl"), "stsd");
    if (!descriptions || descriptions->size() < 8 || Read32(*descriptions, 4) != 1)
        return TrackKind::kUnreadable;
    const std::string_view entry = descriptions->substr(8);
    const std::optional<BoxHeader> header = ParseHeader(entry, entry.size());
    if (!header || header->boxSize < kVisualEntryMinimum) return TrackKind::kUnreadable;
    size.width = static_cast<int32_t>(Read16(entry, kVisualEntryWidthAt));
    size.height = static_cast<int32_t>(Read16(entry, kVisualEntryWidthAt + 2));
    return TrackKind::kVideo;
}

std::optional<StatedFrameSize> ReadMovie(std::string_view movie) {
    // A cover picture is one more video stream to FFmpeg, and it may come last.
    if (movie.find("covr") != std::string_view::npos) return std::nullopt;
    std::optional<StatedFrameSize> last;
    BoxList boxes(movie);
    for (Box box; boxes.Next(box);) {
        if (box.type != "trak") continue;
        StatedFrameSize size;
        switch (ReadTrack(box.body, size)) {
            case TrackKind::kOther:
                break;
            case TrackKind::kVideo:
                last = size;
                break;
            case TrackKind::kUnreadable:
                return std::nullopt;
        }
    }
    if (boxes.malformed() || !last || last->width <= 0 || last->height <= 0) return std::nullopt;
    return last;
}

bool MayStartTheFile(std::string_view type) {
    return type == "ftyp" || type == "moov" || type == "mdat" || type == "free" || type == "skip" ||
           type == "wide";
}

}  // namespace

std::optional<StatedFrameSize> ReadIsoMediaFrameSize(const std::string& path) {
    // Not blocking on open: a pipe or a device is no clip file and must not hold the caller.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const auto fileSize = static_cast<uint64_t>(status.st_size);
    char head[16];
    for (uint64_t offset = 0; offset < fileSize;) {
        const ssize_t count = ::pread(file.get(), head, sizeof head, static_cast<off_t>(offset));
        if (count <= 0) return std::nullopt;
        const std::optional<BoxHeader> header =
            ParseHeader(std::string_view(head, static_cast<size_t>(count)), fileSize - offset);
        if (!header || (offset == 0 && !MayStartTheFile(header->type))) return std::nullopt;
        if (header->type == "moov") {
            const uint64_t bodySize = header->boxSize - header->headerSize;
            if (bodySize > kMovieBoxLimit) return std::nullopt;
            std::string movie(bodySize, '\0');
            const ssize_t read = ::pread(file.get(), movie.data(), movie.size(),
                                         static_cast<off_t>(offset + header->headerSize));
            if (read != static_cast<ssize_t>(movie.size())) return std::nullopt;
            return ReadMovie(movie);
        }
        offset += header->boxSize;
    }
    return std::nullopt;
}
