// The Insert key's description: the file name without its extension.
#include "EntryEdits.h"

std::string InsertKeyDescription(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return name.substr(0, dot);
}
