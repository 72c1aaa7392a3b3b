// The link's target rule.
#include "LinkTarget.h"

namespace {

// Characters of a UTF-8 text: every byte that does not continue a sequence.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (const unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

std::optional<std::string> LinkTarget(const std::string& url, const std::string& text) {
    if (CharacterCount(url) > 5) return url;
    if (CharacterCount(text) <= 5) return std::nullopt;
    const size_t at = text.find('@');
    if (at != std::string::npos && at > 0) return "mailto:" + text;
    return text;
}
