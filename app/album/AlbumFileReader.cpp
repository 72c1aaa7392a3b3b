// The album file reader: the header, the string count and the strings, each checked against the
// bytes that remain.
#include "AlbumFileReader.h"

#include <cstdint>

#include "Utf16.h"

namespace {

// Names the part of the file being read, for messages; the text is only made on failure.
struct FieldName {
    const char* name;
    uint32_t index = 0;  // 1-based string number, 0 for a header field
    uint32_t count = 0;
    const char* suffix = "";

    std::string Describe() const {
        if (index == 0) return name;
        return std::string(name) + " " + std::to_string(index) + " of " + std::to_string(count) +
               suffix;
    }
};

// A read position in the file's bytes that reports truncation with the file's name and offset.
class CAlbumCursor {
public:
    CAlbumCursor(std::string_view bytes, const std::string& fileName)
        : m_bytes(bytes), m_fileName(fileName) {}

    size_t Remaining() const { return m_bytes.size() - m_position; }
    size_t Position() const { return m_position; }

    Result<std::string_view> Take(uint64_t count, const FieldName& what) {
        if (count > Remaining()) {
            return Failure(what.Describe() + " needs " + std::to_string(count) +
                           " bytes at offset " + std::to_string(m_position) + " but only " +
                           std::to_string(Remaining()) + " remain");
        }
        const std::string_view taken = m_bytes.substr(m_position, static_cast<size_t>(count));
        m_position += static_cast<size_t>(count);
        return taken;
    }

    Result<uint8_t> Byte(const FieldName& what) {
        ASSIGN_OR_RETURN(const std::string_view b, Take(1, what));
        return static_cast<uint8_t>(b[0]);
    }

    Result<uint16_t> Le16(const FieldName& what) {
        ASSIGN_OR_RETURN(const std::string_view b, Take(2, what));
        return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
    }

    Result<uint32_t> Le32(const FieldName& what) {
        ASSIGN_OR_RETURN(const std::string_view b, Take(4, what));
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(b[i]);
        return value;
    }

    Error Failure(const std::string& detail) const {
        return MakeError(ErrorCode::kDataLoss,
                         m_fileName + ": not a readable album file: " + detail);
    }

private:
    std::string_view m_bytes;
    const std::string& m_fileName;
    size_t m_position = 0;
};

struct StringLength {
    uint32_t length = 0;
    bool wide = false;
};

// The length prefix of one string; the marker FF FE FF (once) makes it a UTF-16 string.
Result<StringLength> ReadStringLength(CAlbumCursor& cursor, const FieldName& what) {
    StringLength result;
    FieldName lengthField = what;
    lengthField.suffix = " (its length)";
    ASSIGN_OR_RETURN(uint8_t shortLength, cursor.Byte(lengthField));
    if (shortLength < 0xFF) {
        result.length = shortLength;
        return result;
    }
    ASSIGN_OR_RETURN(uint16_t mediumLength, cursor.Le16(lengthField));
    if (mediumLength == 0xFFFE) {
        result.wide = true;
        ASSIGN_OR_RETURN(shortLength, cursor.Byte(lengthField));
        if (shortLength < 0xFF) {
            result.length = shortLength;
            return result;
        }
        ASSIGN_OR_RETURN(mediumLength, cursor.Le16(lengthField));
    }
    if (mediumLength < 0xFFFF) {
        result.length = mediumLength;
        return result;
    }
    ASSIGN_OR_RETURN(result.length, cursor.Le32(lengthField));
    return result;
}

Result<std::string> ReadString(CAlbumCursor& cursor, const FieldName& what) {
    ASSIGN_OR_RETURN(const StringLength length, ReadStringLength(cursor, what));
    const uint64_t size = length.wide ? 2ull * length.length : length.length;
    ASSIGN_OR_RETURN(const std::string_view text, cursor.Take(size, what));
    if (length.wide) return Utf16ToUtf8(LeBytesToUtf16(text));
    if (IsValidUtf8(text)) return std::string(text);
    return Utf16ToUtf8(EightBitToUtf16(text));
}

}  // namespace

Result<AlbumFileContents> ParseAlbumFile(std::string_view bytes, const std::string& fileName) {
    CAlbumCursor cursor(bytes, fileName);
    AlbumFileContents contents;
    ASSIGN_OR_RETURN(const uint32_t reserved, cursor.Le32({"the header"}));
    contents.reserved = static_cast<int32_t>(reserved);
    // The two fields after the reserved one are always -1 and 0 when written; they are not checked.
    RETURN_IF_ERROR(cursor.Take(8, {"the header"}));

    ASSIGN_OR_RETURN(uint32_t count, cursor.Le16({"the string count"}));
    if (count == 0xFFFF) {
        ASSIGN_OR_RETURN(count, cursor.Le32({"the string count"}));
    }
    // Every string takes at least one byte, which bounds what a hostile count can allocate.
    if (count > cursor.Remaining()) {
        return cursor.Failure("it declares " + std::to_string(count) + " strings but only " +
                              std::to_string(cursor.Remaining()) + " bytes follow at offset " +
                              std::to_string(cursor.Position()));
    }
    contents.strings.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ASSIGN_OR_RETURN(std::string text, ReadString(cursor, {"string", i + 1, count}));
        contents.strings.push_back(std::move(text));
    }
    return contents;
}
