// Only the marker's presence counts; it never holds anything.
#include "InfoMarkerFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "UniqueFd.h"

namespace {

// The folder is joined to "info" with no separator added, so `programFolder` must end in '/':
// "/opt/app/" gives "/opt/app/info".
std::string MarkerPath(const std::string& programFolder) {
    return programFolder + "info";
}

}  // namespace

// Presence is tested by opening for reading, so a marker that exists but cannot be read counts as
// absent.
bool InfoMarkerExists(const std::string& programFolder) {
    const UniqueFd fd(::open(MarkerPath(programFolder).c_str(), O_RDONLY | O_CLOEXEC));
    return static_cast<bool>(fd);
}

bool CreateInfoMarker(const std::string& programFolder) {
    // O_NOFOLLOW makes the open fail on a symbolic link, so the function returns false instead of
    // writing through it.
    const UniqueFd fd(::open(MarkerPath(programFolder).c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    return static_cast<bool>(fd);
}

void DeleteInfoMarker(const std::string& programFolder) {
    ::unlink(MarkerPath(programFolder).c_str());
}
