// Key-name checks: a name becomes folders on disk, so it must not be able to leave the store.
#include "RegistryKeyName.h"

namespace {

Error Refused(std::string_view keyName, const char* why) {
    return MakeError(ErrorCode::kInvalidArgument,
                     "registry key \"" + std::string(keyName) + "\": " + why);
}

}  // namespace

Result<std::vector<std::string>> SplitRegistryKeyName(std::string_view keyName) {
    if (keyName.empty()) return Refused(keyName, "empty name");
    std::vector<std::string> components;
    size_t start = 0;
    for (;;) {
        // find gives npos after the last backslash, and min turns that into the end of the name.
        // For "A\\B" the first pass takes "A" with end 1, and the second starts at 2 and takes "B"
        // up to size 3.
        const size_t end = std::min(keyName.find('\\', start), keyName.size());
        const std::string_view component = keyName.substr(start, end - start);
        if (component.empty()) return Refused(keyName, "empty component");
        if (component == "." || component == "..") return Refused(keyName, "relative component");
        for (unsigned char c : component) {
            if (c < 0x20 || c == 0x7F) return Refused(keyName, "control character");
            // KeyFolder joins components with '/', so a '/' inside one would add a folder level of
            // its own.
            if (c == '/') return Refused(keyName, "'/' in a component");
        }
        components.emplace_back(component);
        if (end == keyName.size()) break;
        start = end + 1;
    }
    return components;
}
