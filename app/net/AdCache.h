// The registry cache of the promotion list and the ping time, and the statistics host setting.
#pragma once

#include <cstdint>
#include <string>

#include "RegistryStore.h"

/// The key, under the current user, that holds the cache and the setting.
inline constexpr const char* kAdCacheKey = "Software\\Tessaray";
/// The statistics server's host (and port) when `StatsHost` is not set: an example host that
/// resolves nowhere.
inline constexpr const char* kDefaultStatsHost = "stats.tessaray.example";
/// The most bytes the cached list may take as UTF-16 with its NUL; a larger value reads as none.
inline constexpr size_t kAdCacheMaxBytes = 8192;

/// The values `ad` (REG_SZ, the last list received), `time` (REG_DWORD, seconds since 1970 when
/// it was stored) and `StatsHost` (REG_SZ, "host" or "host:port") of kAdCacheKey. Not locked:
/// the caller keeps writers apart.
class CAdCache {
public:
    explicit CAdCache(CRegistryStore store) : m_store(std::move(store)) {}

    /// Creates or opens the key (false and nothing written when that fails), writes `ad`, then
    /// `time` even when `ad` failed; true only when both were written.
    bool SaveAdCache(const std::u16string& list, uint32_t time);
    /// The cached list up to its first NUL; empty when the key or value is missing or the value
    /// is larger than kAdCacheMaxBytes. A number value is read as its four bytes.
    std::u16string LoadAdCache() const;
    /// The value `time`; 0 when the key or value is missing or larger than 4 bytes. A text value
    /// is read as its UTF-16 bytes.
    uint32_t LoadPingTime() const;
    /// `StatsHost`, or `fallback` when it is missing, empty or not a text.
    std::string LoadStatsHost(const std::string& fallback = kDefaultStatsHost) const;

private:
    CRegistryStore m_store;
};
