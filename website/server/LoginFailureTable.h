// The table of failed logins: one file of rows, read and written whole under a lock of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "UniqueFd.h"

/// One row of the table: failures in a row, when the next try may be checked and when the last
/// failure came (milliseconds since the epoch).
struct LoginFailureRow {
    unsigned count = 0;
    int64_t nextTryMs = 0;
    int64_t lastFailureMs = 0;
};

/// The rows of the file, by key, each on a line "KEY COUNT NEXT_TRY_MS LAST_FAILURE_MS". The file
/// beside it with ".lock" appended stays locked (flock) while this object lives, so a change is
/// read, made and written by one request at a time; the lock goes with the process however it
/// ends. The table is replaced whole (temporary file and rename), so a killed request leaves the
/// old table or the new one.
class CLoginFailureTable {
public:
    /// Locks and reads the table at `path`. Without `create` a missing table gives no value; so
    /// does a lock file that cannot be opened or locked.
    static std::optional<CLoginFailureTable> Open(const std::string& path, bool create);

    std::map<std::string, LoginFailureRow>& Rows() { return m_rows; }

    /// Forgets the rows whose last failure is more than `memoryMs` before `nowMs` and whose pause
    /// is over, then the rows whose last failure is oldest until at most `maxRows` are left.
    void Prune(int64_t nowMs, int64_t memoryMs, size_t maxRows);

    /// Writes the rows back over the file's content.
    void Save();

private:
    CLoginFailureTable(std::string path, UniqueFd lock, std::map<std::string, LoginFailureRow> rows)
        : m_path(std::move(path)), m_lock(std::move(lock)), m_rows(std::move(rows)) {}

    std::string m_path;
    UniqueFd m_lock;
    std::map<std::string, LoginFailureRow> m_rows;
};
