// Readable text of a reply: a web page comes down to its title or first line of text, any other
// body to its first line; read in the charset the reply names, else as UTF-8 or Latin-1. Only the
// first part of a reply is read, and every step is one pass over it.
#include "UploadReplyText.h"

#include <algorithm>
#include <optional>

#include "AsciiText.h"
#include "HtmlCharacterReferences.h"
#include "ReplyCharset.h"
#include "Utf16.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCutMark = "...";

// Tags that start a line of their own on a page; any other tag but an inline one stands for a
// blank, so that words in cells or list items never run together.
constexpr std::string_view kBlockTags[] = {
    "address", "article", "blockquote", "body",    "br",    "dd",    "div",  "dl",
    "dt",      "footer",  "form",       "h1",      "h2",    "h3",    "h4",   "h5",
    "h6",      "head",    "header",     "hr",      "html",  "li",    "main", "nav",
    "ol",      "p",       "pre",        "section", "table", "title", "tr",   "ul"};
constexpr std::string_view kInlineTags[] = {
    "a",      "abbr",   "b",   "bdi",  "bdo", "big", "cite", "code",  "em",
    "font",   "i",      "kbd", "mark", "q",   "s",   "samp", "small", "span",
    "strike", "strong", "sub", "sup",  "tt",  "u",   "var"};

template <size_t N>
bool Contains(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view known : names) {
        if (known == name) return true;
    }
    return false;
}

// White space and control characters: each run of them is shown as one blank.
bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

bool LooksLikeMarkup(std::string_view text, const std::string& lower) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '<') return true;
    return lower.find("<html") != std::string::npos || lower.find("<body") != std::string::npos;
}

// The name of the tag that starts at `open` (a '<'), lowercase, without a leading '/'.
std::string_view TagName(std::string_view lower, size_t open) {
    size_t start = open + 1;
    if (start < lower.size() && lower[start] == '/') ++start;
    size_t end = start;
    while (end < lower.size() && IsAsciiAlphanumeric(lower[end])) ++end;
    return lower.substr(start, end - start);
}

// The raw text between <title> and </title>; empty when the page has none.
std::string_view TitleOf(std::string_view page, const std::string& lower) {
    for (size_t open = lower.find("<title"); open != std::string::npos;
         open = lower.find("<title", open + 1)) {
        if (TagName(lower, open) != "title") continue;
        const size_t start = lower.find('>', open);
        if (start == std::string::npos) return {};
        const size_t end = lower.find("</title", start);
        if (end == std::string::npos) return {};
        return page.substr(start + 1, end - start - 1);
    }
    return {};
}

// The page's text: comments, scripts and styles left out, a line break for each tag that starts
// a block. Character references are still encoded.
std::string TextOfMarkup(std::string_view page, const std::string& lower) {
    std::string text;
    size_t pos = 0;
    while (pos < page.size()) {
        const char next = pos + 1 < page.size() ? page[pos + 1] : '\0';
        const bool tag = page[pos] == '<' &&
                         (IsAsciiAlphanumeric(next) || next == '/' || next == '!' || next == '?');
        if (!tag) {
            text.push_back(page[pos++]);
            continue;
        }
        if (lower.compare(pos, 4, "<!--") == 0) {
            const size_t end = lower.find("-->", pos + 4);
            pos = end == std::string::npos ? page.size() : end + 3;
            continue;
        }
        const size_t close = lower.find('>', pos);
        // A tag that never ends: nothing readable follows.
        if (close == std::string::npos) break;
        const std::string_view name = TagName(lower, pos);
        const bool closing = next == '/';
        pos = close + 1;
        if (!closing && (name == "script" || name == "style")) {
            const size_t end = lower.find("</" + std::string(name), pos);
            pos = end == std::string::npos ? page.size() : end;
            continue;
        }
        if (Contains(kBlockTags, name)) {
            text.push_back('\n');
        } else if (!Contains(kInlineTags, name)) {
            text.push_back(' ');
        }
    }
    return text;
}

// The text with each run of blanks as one blank and none at either end.
std::string Collapsed(std::string_view text) {
    std::string collapsed;
    bool blank = false;
    for (char c : text) {
        if (IsBlank(c)) {
            blank = !collapsed.empty();
            continue;
        }
        if (blank) collapsed.push_back(' ');
        blank = false;
        collapsed.push_back(c);
    }
    return collapsed;
}

// A line of a reply, and whether more text was left out after it.
struct QuotedLine {
    std::string text;
    bool cut = false;
};

// The first line that is not blank, collapsed; cut when another such line follows.
QuotedLine FirstLine(std::string_view text) {
    QuotedLine first;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && !IsLineBreak(text[end])) ++end;
        std::string line = Collapsed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) continue;
        if (!first.text.empty()) {
            first.cut = true;
            break;
        }
        first.text = std::move(line);
    }
    return first;
}

// At most kMaxQuotedReplyCharacters characters of the line, cut before a whole character, and
// the cut mark when anything was left out.
std::string Shortened(QuotedLine line) {
    std::string& text = line.text;
    size_t characters = 0;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) continue;
        if (characters++ == kMaxQuotedReplyCharacters) {
            text.resize(pos);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            line.cut = true;
            break;
        }
    }
    return line.cut ? text + std::string(kCutMark) : text;
}

// The bytes as UTF-8 when they are, each other byte as its Latin-1 character. Of bytes `cut` from
// a longer body, a UTF-8 sequence begun at their end is left out, not read as stray characters.
std::string TextInUtf8OrLatin1(std::string_view bytes, bool cut) {
    constexpr size_t kLongestSequence = 4;
    for (size_t back = 1; cut && back <= std::min(kLongestSequence, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        if (length > back) bytes.remove_suffix(back);
        break;
    }
    return ToValidUtf8(bytes);
}

}  // namespace

std::string ReadableReplyText(std::string_view body, const std::string& charset) {
    const std::string_view read = body.substr(0, kMaxReadReplyBytes);
    std::optional<std::string> inCharset = TextInCharset(read, charset);
    std::string text =
        inCharset ? std::move(*inCharset) : TextInUtf8OrLatin1(read, read.size() < body.size());
    if (std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.erase(0, kByteOrderMark.size());
    const std::string lower = AsciiLowered(text);
    if (!LooksLikeMarkup(text, lower)) return Shortened(FirstLine(text));
    const std::string title = Collapsed(DecodedCharacterReferences(TitleOf(text, lower)));
    if (!title.empty()) return Shortened({title});
    return Shortened(FirstLine(DecodedCharacterReferences(TextOfMarkup(text, lower))));
}

std::string DescribeReply(int statusCode, std::string_view body, const std::string& charset) {
    const std::string quoted = "\"" + ReadableReplyText(body, charset) + "\"";
    if (statusCode <= 0 || statusCode == 200) return quoted;
    return "HTTP status " + std::to_string(statusCode) + ": " + quoted;
}
