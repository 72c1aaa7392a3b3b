// The log is split at line feeds and walked backwards, so a folder's contents go before it.
#include "UninstallLogRemover.h"

#include "RemoveInside.h"

UninstallLogReport RemoveLoggedPaths(int folderFd, const std::string& folderPath,
                                     std::string_view log) {
    UninstallLogReport report;
    // Lines must start with `folderPath` plus '/': "/opt/app" gives "/opt/app/", and a root of "/"
    // is not doubled to "//".
    const std::string prefix = folderPath == "/" ? folderPath : folderPath + "/";
    if (!log.empty() && log.back() == '\n') log.remove_suffix(1);
    while (!log.empty()) {
        // Taking lines from the end removes "/opt/app/d/f" before an earlier "/opt/app/d/", so the
        // folder is already empty when its turn comes.
        const size_t feed = log.rfind('\n');
        const std::string line(feed == std::string_view::npos ? log : log.substr(feed + 1));
        log = feed == std::string_view::npos ? std::string_view() : log.substr(0, feed);
        if (line.empty()) continue;
        // A line no longer than the prefix names the folder itself. A NUL byte would cut the path
        // short once it is passed on as a C string.
        if (line.size() <= prefix.size() || line.compare(0, prefix.size(), prefix) != 0 ||
            line.find('\0') != std::string::npos) {
            report.refused.push_back(line);
            continue;
        }
        const Status removed = RemoveInside(folderFd, std::string_view(line).substr(prefix.size()));
        if (removed.ok()) {
            report.removed.push_back(line);
        } else if (removed.error().code == ErrorCode::kInvalidArgument) {
            report.refused.push_back(line);
        } else {
            report.failed.push_back(line);
        }
    }
    return report;
}
