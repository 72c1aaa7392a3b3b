// Reading the publish mark from request headers and from a gallery's mark file.
#include "PublishMark.h"

#include "HexText.h"

namespace {

constexpr size_t kPublishIdLength = 32;
constexpr size_t kDigestLength = 64;

// `text` in lower case when it is `length` hexadecimal digits; no value otherwise.
std::optional<std::string> LowerHex(std::string text, size_t length) {
    // Only A–F are folded to lowercase; any other character is left for IsLowerHex to reject.
    for (char& c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!IsLowerHex(text, length)) return std::nullopt;
    return text;
}

}  // namespace

Result<PublishMark> ReadPublishMark(const std::string& publishIdHeader,
                                    const std::string& digestHeader) {
    // Only when both are empty; a single header given alone falls to the checks below and yields
    // kInvalidArgument.
    if (publishIdHeader.empty() && digestHeader.empty()) return PublishMark{};
    const std::optional<std::string> id = LowerHex(publishIdHeader, kPublishIdLength);
    const std::optional<std::string> digest = LowerHex(digestHeader, kDigestLength);
    if (!id || !digest) {
        return MakeError(ErrorCode::kInvalidArgument,
                         "X-PublishId needs 32 and X-PackageSha256 64 hexadecimal digits");
    }
    return PublishMark{*id, *digest};
}

std::string PublishMarkText(const PublishMark& mark) {
    return mark.publishId + "\n" + mark.digest + "\n";
}

// The text must be exactly two LF-ended lines with nothing after: "ID\nDIGEST\n".
std::optional<PublishMark> ParsePublishMarkText(const std::string& text) {
    const size_t first = text.find('\n');
    if (first == std::string::npos) return std::nullopt;
    const size_t second = text.find('\n', first + 1);
    if (second == std::string::npos || second + 1 != text.size()) return std::nullopt;
    const Result<PublishMark> mark =
        ReadPublishMark(text.substr(0, first), text.substr(first + 1, second - first - 1));
    // An empty mark found in a file ("\n\n") counts as no mark at all.
    if (!mark.ok() || mark.value().empty()) return std::nullopt;
    return mark.value();
}
