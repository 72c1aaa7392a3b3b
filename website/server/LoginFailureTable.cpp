// Rows parsed from and written to one small text file, under flock(2) of a lock file beside it.
#include "LoginFailureTable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <vector>

#include "FileUtils.h"

namespace {

// Far more than the rows of a full table take; anything beyond is no row of ours.
constexpr size_t kMaxTableBytes = 1024 * 1024;
// A kind letter and a SHA-256 in hexadecimal digits, with room to spare.
constexpr size_t kMaxKeyLength = 72;

bool IsKey(const std::string& key) {
    return !key.empty() && key.size() <= kMaxKeyLength &&
           key.find_first_not_of(
               "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") ==
               std::string::npos;
}

std::map<std::string, LoginFailureRow> ParseRows(const std::string& text) {
    std::map<std::string, LoginFailureRow> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        char key[kMaxKeyLength + 1] = {};
        LoginFailureRow row;
        char extra = 0;
        if (std::sscanf(line.c_str(), "%72s %u %" SCNd64 " %" SCNd64 " %c", key, &row.count,
                        &row.nextTryMs, &row.lastFailureMs, &extra) == 4 &&
            IsKey(key)) {
            rows[key] = row;
        }
    }
    return rows;
}

}  // namespace

std::optional<CLoginFailureTable> CLoginFailureTable::Open(const std::string& path, bool create) {
    // Without failures there is nothing to read, and no lock file is made for it.
    struct stat st {};
    if (!create && ::lstat(path.c_str(), &st) != 0) return std::nullopt;
    UniqueFd lock(
        ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock) return std::nullopt;
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return std::nullopt;
    }
    Result<std::string> text = ReadRegularFile(path, kMaxTableBytes);
    if (!text.ok() && !create) return std::nullopt;
    return CLoginFailureTable(
        path, std::move(lock),
        text.ok() ? ParseRows(text.value()) : std::map<std::string, LoginFailureRow>());
}

void CLoginFailureTable::Prune(int64_t nowMs, int64_t memoryMs, size_t maxRows) {
    std::erase_if(m_rows, [&](const auto& entry) {
        const LoginFailureRow& row = entry.second;
        return nowMs - row.lastFailureMs > memoryMs && row.nextTryMs <= nowMs;
    });
    if (m_rows.size() <= maxRows) return;
    std::vector<std::pair<int64_t, std::string>> byAge;
    byAge.reserve(m_rows.size());
    for (const auto& [key, row] : m_rows) byAge.emplace_back(row.lastFailureMs, key);
    const size_t excess = m_rows.size() - maxRows;
    std::nth_element(byAge.begin(), byAge.begin() + static_cast<std::ptrdiff_t>(excess - 1),
                     byAge.end());
    for (size_t i = 0; i < excess; ++i) m_rows.erase(byAge[i].second);
}

void CLoginFailureTable::Save() {
    std::string text;
    for (const auto& [key, row] : m_rows) {
        char numbers[80];
        std::snprintf(numbers, sizeof numbers, " %u %" PRId64 " %" PRId64 "\n", row.count,
                      row.nextTryMs, row.lastFailureMs);
        text += key;
        text += numbers;
    }
    // A table that cannot be written keeps its old rows: the pause is then shorter, never longer.
    (void)WriteFileAtomically(m_path, text, 0600);
}
