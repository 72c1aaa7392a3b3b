// Values file: plain text that a person can read, with every byte of a name or text kept.
#include "RegistryValues.h"

namespace {

// Tab and newline are below 0x20, so they are always written as \x09 and \x0A, which keeps the
// line's own separators out of names and texts. Bytes from 0x80 up pass unchanged.
std::string Escape(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            // The upper nibble comes first, in uppercase digits, so HexDigit, which knows only
            // uppercase, reads them back.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            i += 1;
            continue;
        }
        // An escape needs the 'x' and two digits at i+1 to i+3, so i+3 must lie inside the text; a
        // lone trailing backslash also fails here.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
        const int high = HexDigit(text[i + 2]);
        const int low = HexDigit(text[i + 3]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 3;
    }
    return true;
}

}  // namespace

// Each value becomes one line: "dword" or "sz", the escaped name and the data, separated by tabs.
// Every line, the last included, ends in "\n", as ParseRegistryValues requires.
std::string FormatRegistryValues(const RegistryValues& values) {
    std::string text;
    for (const auto& [name, data] : values) {
        if (const auto* number = std::get_if<uint32_t>(&data)) {
            text += "dword\t" + Escape(name) + "\t" + std::to_string(*number) + "\n";
        } else {
            text += "sz\t" + Escape(name) + "\t" + Escape(std::get<std::string>(data)) + "\n";
        }
    }
    return text;
}

Result<RegistryValues> ParseRegistryValues(std::string_view text, const std::string& fileName) {
    RegistryValues values;
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const auto bad = [&](const char* why) {
            return MakeError(ErrorCode::kDataLoss,
                             fileName + ": line " + std::to_string(lineNumber) + ": " + why);
        };
        // A last line with no newline is refused rather than read.
        if (end == std::string_view::npos) return bad("no line end");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const size_t tab1 = line.find('\t');
        // Only the first two tabs split the line; everything after the second, tabs included, is
        // the data.
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) return bad("not type, name and data");
        const std::string_view type = line.substr(0, tab1);
        std::string name;
        if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), name))
            return bad("bad escape in the name");
        const std::string_view data = line.substr(tab2 + 1);
        if (type == "sz") {
            std::string value;
            if (!Unescape(data, value)) return bad("bad escape in the data");
            // A name that appears twice keeps the later line's value.
            values[name] = std::move(value);
        } else if (type == "dword") {
            // Ten digits at most keep the uint64_t sum below 10^10, far from overflow, so the
            // range check below sees the true value. For example, "4294967296" has ten digits and
            // is refused as out of range.
            if (data.empty() || data.size() > 10) return bad("bad number");
            uint64_t number = 0;
            for (char c : data) {
                if (c < '0' || c > '9') return bad("bad number");
                number = number * 10 + static_cast<uint64_t>(c - '0');
            }
            if (number > UINT32_MAX) return bad("number out of range");
            values[name] = static_cast<uint32_t>(number);
        } else {
            return bad("unknown value type");
        }
    }
    return values;
}
