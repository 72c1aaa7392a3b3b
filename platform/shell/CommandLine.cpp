// Quoting and splitting follow the desktop entry's Exec rules, so one pair serves both uses.
#include "CommandLine.h"

namespace {

// The characters QuoteArgument escapes and SplitCommandLine accepts after a backslash in quotes;
// one test keeps the two inverse.
bool NeedsEscape(char c) {
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

}  // namespace

// Always quoted, so an empty argument becomes "" and still splits back as one argument; a"b$
// becomes "a\"b\$".
std::string QuoteArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (NeedsEscape(c)) quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

Result<std::vector<std::string>> SplitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Only space and tab separate arguments; runs of them add no empty arguments, and touching
        // quoted and unquoted parts join: ab"c d" gives abc d.
        if (c == ' ' || c == '\t') {
            if (inArgument) arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            continue;
        }
        // Set before the quote test so that "" alone still yields one empty argument.
        inArgument = true;
        // Outside quotes a backslash is kept as plain text.
        if (c != '"') {
            current += c;
            continue;
        }
        for (++i;; ++i) {
            if (i >= line.size()) {
                return MakeError(ErrorCode::kInvalidArgument,
                                 "command line \"" + std::string(line) + "\": unterminated quote");
            }
            if (line[i] == '"') break;
            if (line[i] == '\\') {
                if (i + 1 >= line.size() || !NeedsEscape(line[i + 1])) {
                    return MakeError(ErrorCode::kInvalidArgument,
                                     "command line \"" + std::string(line) +
                                         "\": stray backslash in a quoted part");
                }
                ++i;
            }
            current += line[i];
        }
    }
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}
