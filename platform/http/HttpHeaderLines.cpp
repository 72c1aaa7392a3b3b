// Prepares extra request header lines for libcurl.
#include "HttpHeaderLines.h"

#include <algorithm>
#include <cctype>

namespace {

// The header name of a line is the text before its first colon, in ASCII lower case; the cast to
// unsigned char keeps bytes above 127 valid for std::tolower.
std::string LowerName(const std::string& line) {
    std::string name = line.substr(0, line.find(':'));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return name;
}

// True when nothing but spaces and tabs follows the first colon, as in "X-Tag:"; callers pass only
// lines CheckedLine accepted, so a colon is always there.
bool HasEmptyValue(const std::string& line) {
    const size_t colon = line.find(':');
    return line.find_first_not_of(" \t", colon + 1) == std::string::npos;
}

Result<std::string> CheckedLine(std::string line) {
    // One trailing CR LF is stripped, so "A: 1" followed by CR LF becomes "A: 1"; any CR or LF
    // left after that is refused below.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        line.resize(line.size() - 2);
    if (line.find_first_of("\r\n") != std::string::npos) {
        return MakeError(ErrorCode::kInvalidArgument,
                         "header line \"" + line + "\" holds a line break");
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        return MakeError(ErrorCode::kInvalidArgument,
                         "header line \"" + line + "\" has no name and colon");
    }
    // A name byte that is a control character, a space or DEL is refused, so "Bad Name: x" fails.
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c <= ' ' || c == 0x7F) {
            return MakeError(ErrorCode::kInvalidArgument,
                             "header line \"" + line + "\" has an invalid name");
        }
    }
    return line;
}

}  // namespace

Result<std::vector<std::string>> ToHttpLayerHeaders(const std::vector<std::string>& lines) {
    std::vector<std::string> unique;
    // Given "Accept: a", "B: b" and "accept: c", the third line takes the first one's slot, which
    // gives "accept: c" and "B: b"; the last line of a name wins and keeps the first one's
    // position.
    for (const std::string& raw : lines) {
        ASSIGN_OR_RETURN(std::string line, CheckedLine(raw));
        const std::string name = LowerName(line);
        auto same = std::find_if(unique.begin(), unique.end(), [&](const std::string& earlier) {
            return LowerName(earlier) == name;
        });
        if (same != unique.end()) {
            *same = std::move(line);
        } else {
            unique.push_back(std::move(line));
        }
    }

    std::vector<std::string> entries;
    std::string pending;
    // Empty-value lines gather in pending and are joined in front of the next line that has a
    // value: "A: 1", "X:", "B: 2" give the two entries "A: 1" and "X:" CR LF "B: 2".
    for (std::string& line : unique) {
        if (HasEmptyValue(line)) {
            pending += (pending.empty() ? "" : "\r\n") + line;
            continue;
        }
        entries.push_back(pending.empty() ? std::move(line) : pending + "\r\n" + line);
        pending.clear();
    }
    if (!pending.empty()) {
        // Empty lines at the end ride on the last entry; with no entry at all they ride on the
        // Accept line that the request carries anyway.
        if (entries.empty()) {
            entries.push_back("Accept: */*\r\n" + pending);
        } else {
            entries.back() += "\r\n" + pending;
        }
    }
    return entries;
}
