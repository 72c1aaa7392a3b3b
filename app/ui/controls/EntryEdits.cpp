// Quarter turns and descriptions from file names.
#include "EntryEdits.h"

int32_t TurnAngle(int32_t angle, bool clockwise) {
    // Computed in 64 bits so that an absurd angle from a hand-made album cannot overflow.
    int64_t turned = static_cast<int64_t>(angle) + (clockwise ? 90 : -90);
    if (clockwise) {
        if (turned >= 360) turned = 0;
    } else if (turned < 0) {
        turned += 360;
    }
    return static_cast<int32_t>(turned);
}

std::string DescriptionFromFileName(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return name.substr(0, dot);
}
