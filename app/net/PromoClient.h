// The network half of the product client: usage ping, new-version answer and promotion map.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "AdCache.h"
#include "Clock.h"
#include "PromoList.h"
#include "SystemIdentity.h"

class CProductClient;

/// One entry of the promotion map.
struct PromoEntry {
    std::string url;   ///< the click-through URL, the link's target
    std::string text;  ///< the display text, the link's text
};

/// The usage ping, the registry cache of the promotion list and the promotion map, shared by
/// the version-check workers and the UI thread. Hold it in a shared_ptr: every worker shares
/// ownership, so the window can close while a worker still waits for its reply.
///
/// Thread safety: every member may be called from any thread. The map and the ping time are
/// guarded; a ping's store of the cache and the parse that follows it run as one step, so
/// overlapping workers never interleave on the cache, the map or the ping time.
class CPromoClient {
public:
    /// Seven days: a successful ping is not repeated before this many seconds have passed.
    static constexpr uint32_t kPingInterval = 604800;
    /// The longest one ping may take, whatever the statistics server does.
    static constexpr std::chrono::milliseconds kPingTimeLimit = std::chrono::seconds(60);

    /// For the running program: the user's registry store, the system clock and this system's
    /// language and version. When the user's store cannot be found, nothing is cached.
    static std::shared_ptr<CPromoClient> Create(int32_t product, std::string version);
    /// With the given store (none: nothing can be cached), clock and system fields, the host
    /// used when the store has no `StatsHost`, and the time limit of one ping.
    CPromoClient(int32_t product, std::string version, std::optional<CRegistryStore> store,
                 std::shared_ptr<const IClock> clock, SystemIdentity system,
                 std::string defaultStatsHost = kDefaultStatsHost,
                 std::chrono::milliseconds pingTimeLimit = kPingTimeLimit);

    /// The ping query of this system for `product` and `version` ("12.1033.6.1.2.01").
    static std::string BuildPingQuery(int32_t product, const std::string& version);

    /// Pings the statistics server unless the last ping is less than kPingInterval seconds ago
    /// (as an unsigned 32-bit difference, so a ping time in the future pings at once). A reply
    /// of 10 or more code units is stored in the cache with the current time and parsed into
    /// the map. True when a ping was made and its reply announced a new version. Blocks while
    /// the request runs, at most the ping's time limit: call it on a worker.
    bool PingAndCheckVersion();
    /// Reloads the ping time from the cache and adds the cached list (or the built-in list when
    /// the cached one is shorter than 10 code units) to the map; entries already there stay.
    void ParsePromoList();

    /// Writes the cache; true when the key and both values were written.
    bool SaveAdCache(const std::u16string& list, uint32_t time);
    /// The cached list; empty when there is none.
    std::u16string LoadAdCache() const;
    /// The cached ping time; 0 when there is none.
    uint32_t LoadPingTime() const;

    /// A copy of the promotion map (click-through URL to display text).
    PromoMap PromoSnapshot() const;
    /// The number of entries of the promotion map.
    size_t PromoCount() const;
    /// The entry at `index` in the map's order; none past the end.
    std::optional<PromoEntry> PromoEntryAt(size_t index) const;
    /// Seconds since 1970 of the last successful ping as last read from the cache; 0 for never.
    uint32_t LastPing() const;
    /// Copies the map and the ping time into the product client's `m_mapPromo` and
    /// `m_tLastPing`. Call it on the thread that reads those fields (the UI thread).
    void CopyPromoTo(CProductClient& product) const;

    /// True when the new-version question may be asked now: not yet asked in this run, or last
    /// asked kPingInterval seconds ago or more. Keeps the question to once a week also when the
    /// cache cannot be written and every tick pings again.
    bool ClaimNewVersionQuestion();

    /// Claims the one version check that may run at a time: false while another one holds the
    /// claim. Give it back with EndVersionCheck.
    bool TryBeginVersionCheck();
    void EndVersionCheck();
    /// True while a version check holds the claim.
    bool VersionCheckRunning() const;

private:
    void ParsePromoListLocked();
    std::string StatsHostLocked() const;

    const int32_t m_nProduct;
    const std::string m_strVersion;
    const std::shared_ptr<const IClock> m_clock;
    const SystemIdentity m_system;
    const std::string m_strDefaultHost;
    const std::chrono::milliseconds m_pingTimeLimit;
    std::atomic<bool> m_bVersionCheckRunning{false};

    /// Keeps the cache and every store-then-parse step of the workers apart.
    mutable std::mutex m_cacheMutex;
    std::optional<CAdCache> m_cache;

    /// Guards the map and the ping time, held only for short reads and merges.
    mutable std::mutex m_mapMutex;
    PromoMap m_mapPromo;
    uint32_t m_tLastPing = 0;

    /// When the new-version question was last claimed; guarded by m_mapMutex.
    std::optional<uint32_t> m_tQuestionAsked;
};
