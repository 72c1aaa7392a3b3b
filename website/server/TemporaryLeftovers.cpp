// The names of our temporary files, and their removal once they are old enough to be leftovers.
#include "TemporaryLeftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "LoginThrottle.h"
#include "SessionStore.h"
#include "SiteConfig.h"

namespace {

// What mkstemp puts in place of "XXXXXX".
constexpr size_t kRandomLength = 6;
// The upload store's name files and records all begin so.
constexpr std::string_view kUploadStorePrefix = ".gallery.";
// The files the server replaces through a temporary file. A new kind of such file goes here.
bool IsOwnAtomicallyWrittenName(std::string_view name, std::string_view indexName) {
    return (!indexName.empty() && name == indexName) ||
           name.substr(0, kUploadStorePrefix.size()) == kUploadStorePrefix ||
           name == kLoginFailureTableName || CSessionStore::IsSessionFileName(name);
}

bool IsRandomPart(std::string_view text) {
    if (text.size() != kRandomLength) return false;
    for (const char c : text) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

}  // namespace

bool IsOwnTemporaryName(std::string_view name, std::string_view indexName) {
    if (name.size() < 1 + 1 + 1 + kRandomLength || name.front() != '.') return false;
    const size_t dot = name.size() - kRandomLength - 1;
    if (name[dot] != '.' || !IsRandomPart(name.substr(dot + 1))) return false;
    return IsOwnAtomicallyWrittenName(name.substr(1, dot - 1), indexName);
}

void RemoveTemporaryLeftovers(const std::string& folder, std::string_view indexName, time_t now) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const int fd = ::dirfd(dir.get());
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsOwnTemporaryName(entry->d_name, indexName)) continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kTemporaryLeftoverSeconds) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : leftovers) ::unlinkat(fd, name.c_str(), 0);
}

void RemoveSiteTemporaryLeftovers(const CSiteConfig& config, time_t now) {
    const std::string indexName = config.Value("INDEX");
    const std::string htdocs = config.Value("HTDOCS");
    const std::string temp = config.Value("TEMP");
    RemoveTemporaryLeftovers(htdocs, indexName, now);
    if (temp != htdocs) RemoveTemporaryLeftovers(temp, indexName, now);
    RemoveTemporaryLeftovers(CSessionStore::FolderFor(config.Value("ACCESS")), indexName, now);
}
