// Reading a reply in the charset it names: the Content-Type's parameter, and glibc's iconv.
#include "ReplyCharset.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "AsciiText.h"

namespace {

// U+FFFD in UTF-8, put into the text once for each byte that iconv rejects as not of the charset.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Compares with AsciiLower, so only ASCII letters match across case; a text shorter than the
// prefix fails before any character is read.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

// Strips spaces, tabs and CRs at both ends; an empty or all-blank text returns empty at once, so
// npos never enters the length sum.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Lets unique_ptr close the iconv descriptor on every return of TextInCharset.
struct IconvCloser {
    void operator()(void* descriptor) const { ::iconv_close(static_cast<iconv_t>(descriptor)); }
};
using UniqueIconv = std::unique_ptr<void, IconvCloser>;

}  // namespace

// Returns the first "charset=" piece: for "text/html;Charset=\"UTF-8\"; foo=bar" the piece
// "text/html" is skipped, "Charset=\"UTF-8\"" matches whatever its case, and "UTF-8" comes back.
std::string CharsetOfContentType(std::string_view contentType) {
    // "text/html; charset=iso-8859-1" or "text/html;Charset=\"UTF-8\"; foo=bar".
    std::string_view rest = contentType;
    while (!rest.empty()) {
        const size_t semicolon = rest.find(';');
        const std::string_view parameter =
            Trimmed(rest.substr(0, semicolon == std::string_view::npos ? rest.size() : semicolon));
        // With no semicolon left, rest becomes empty and the loop ends after this piece.
        rest =
            semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
        constexpr std::string_view kCharset = "charset=";
        if (!StartsWithIgnoringCase(parameter, kCharset)) continue;
        std::string_view value = Trimmed(parameter.substr(kCharset.size()));
        // Only a value quoted at both ends loses its quotes; "charset=" with no value gives "",
        // the same as no parameter.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return {};
}

std::optional<std::string> TextInCharset(std::string_view bytes, const std::string& charset) {
    if (charset.empty()) return std::nullopt;
    const iconv_t opened = ::iconv_open("UTF-8", charset.c_str());
    // iconv_open gives (iconv_t)-1 for a charset it does not know.
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const UniqueIconv descriptor(opened);
    std::string text;
    // Room for 4 bytes of UTF-8 a byte read; a charset that needs more takes more rounds.
    std::string buffer(4 * bytes.size() + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        // errno is kept at once, before the append can change it.
        const size_t converted = ::iconv(opened, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        // Output of this round is kept even when the call stopped on an error.
        text.append(buffer.data(), buffer.size() - outLeft);
        if (converted != static_cast<size_t>(-1)) break;
        // Skips one byte and goes on; EINVAL or any other error ends the loop, dropping the
        // cut-off tail.
        if (error == EILSEQ) {
            text += kReplacementCharacter;
            ++in;
            --inLeft;
            continue;
        }
        // E2BIG: the buffer is full, go on; EINVAL: a sequence cut off at the end.
        if (error != E2BIG) break;
    }
    return text;
}
