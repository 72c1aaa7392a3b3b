// Checks and converts payload archive entry names at the boundary between archive and disk.
#include "PayloadEntryName.h"

namespace {

// Control bytes are written as \x and two hex digits, so a newline (0x0A) appears as \x0A and
// cannot break the error message.
std::string Quoted(std::string_view name) {
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            static const char* kHex = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// All refusals of archive names carry kDataLoss.
Error Refused(std::string_view name, const char* why) {
    return MakeError(ErrorCode::kDataLoss, "archive entry " + Quoted(name) + ": " + why);
}

}  // namespace

// Splits the name at each backslash and joins the checked components with '/'; "dir\f.txt" becomes
// "dir/f.txt".
Result<std::string> ArchiveNameToRelativePath(std::string_view name) {
    if (name.empty()) return Refused(name, "empty name");
    const bool isFolder = name.back() == '\\';
    std::string_view body = isFolder ? name.substr(0, name.size() - 1) : name;
    if (body.empty()) return Refused(name, "empty name");
    if (body.front() == '\\') return Refused(name, "absolute name");
    std::string path;
    size_t start = 0;
    // The loop runs while start <= size, so a component after the last backslash is checked even
    // when it is empty. For example, folder "a\\" has body "a\", which splits into "a" and an
    // empty component and is refused. After the final component, start becomes size + 1 and the
    // loop ends.
    while (start <= body.size()) {
        // find returns npos for the last component; min turns that into the end of the body.
        const size_t end = std::min(body.find('\\', start), body.size());
        const std::string_view component = body.substr(start, end - start);
        if (component.empty()) return Refused(name, "empty path component");
        if (component == "." || component == "..") return Refused(name, "relative path component");
        for (unsigned char c : component) {
            if (c < 0x20 || c == 0x7F) return Refused(name, "control character");
            if (c == '/') return Refused(name, "'/' in a name");
        }
        if (!path.empty()) path += '/';
        path.append(component);
        start = end + 1;
    }
    if (isFolder) path += '/';
    return path;
}

// Each '/' becomes a backslash, so "a/b/" becomes "a\b\".
Result<std::string> RelativePathToArchiveName(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return MakeError(ErrorCode::kInvalidArgument, "\"" + std::string(path) + "\": not a relative path");
    }
    std::string name;
    name.reserve(path.size());
    for (char c : path) {
        if (c == '\\') {
            return MakeError(ErrorCode::kInvalidArgument,
                             "\"" + std::string(path) + "\": a backslash cannot be stored in a package name");
        }
        name += c == '/' ? '\\' : c;
    }
    return name;
}
