// The usage ping and the promotion map behind its two locks.
#include "PromoClient.h"

#include <atomic>
#include <iterator>

#include "HttpClient.h"
#include "PingProtocol.h"
#include "ProductClient.h"

std::shared_ptr<CPromoClient> CPromoClient::Create(int32_t product, std::string version) {
    // When the store cannot be opened, the client still works: it uses the default host and the
    // built-in list, and caches nothing.
    Result<CRegistryStore> store = CRegistryStore::OpenUserStore();
    std::optional<CRegistryStore> cache;
    if (store.ok()) cache.emplace(std::move(store).value());
    return std::make_shared<CPromoClient>(product, std::move(version), std::move(cache),
                                          std::make_shared<CSystemClock>(), GetSystemIdentity());
}

CPromoClient::CPromoClient(int32_t product, std::string version,
                           std::optional<CRegistryStore> store, std::shared_ptr<const IClock> clock,
                           SystemIdentity system, std::string defaultStatsHost,
                           std::chrono::milliseconds pingTimeLimit)
    : m_nProduct(product),
      m_strVersion(std::move(version)),
      m_clock(std::move(clock)),
      m_system(system),
      m_strDefaultHost(std::move(defaultStatsHost)),
      m_pingTimeLimit(pingTimeLimit) {
    if (store) m_cache.emplace(std::move(*store));
}

std::string CPromoClient::BuildPingQuery(int32_t product, const std::string& version) {
    // Reads the system fields anew on each call instead of m_system, which is why it can be
    // static.
    return FormatPingQuery(product, GetSystemIdentity(), version);
}

bool CPromoClient::PingAndCheckVersion() {
    const uint32_t now = m_clock->Now();
    // The difference wraps: with the last ping at 2000 and now at 1000 it is about 4.29 billion,
    // so the ping runs; a last ping of 0 pings at any time from 604800 on.
    if (static_cast<uint32_t>(now - LastPing()) < kPingInterval) return false;

    std::string host;
    {
        // The host is read under the cache lock, which is released before the request so that a
        // slow server does not hold it.
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        host = StatsHostLocked();
    }
    const std::string url = PingUrl(host, FormatPingQuery(m_nProduct, m_system, m_strVersion));

    // A flag of the ping's own that nothing sets: the request runs to its answer or its time
    // limit, so a server that trickles its reply cannot hold the worker.
    std::atomic<bool> stop{false};
    std::u16string reply;
    {
        CHttpClient client;
        client.m_pbStop = &stop;
        client.m_nTimeLimitMilliseconds = m_pingTimeLimit.count();
        client.m_strRequestUrl = url;
        if (client.Open()) {
            // The decoded text is a new string, made before FreeBody below releases the body.
            if (const char* body = client.Request(url)) {
                reply = DecodePingReply(
                    std::string_view(body, static_cast<size_t>(client.m_nBodyLength)));
            }
        }
        client.FreeBody();
    }

    std::optional<PingAnswer> answer = ReadPingReply(std::move(reply));
    // A missing or short reply stores nothing, so LastPing is unchanged and the next call pings
    // again.
    if (!answer) return false;
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        // A failed save is ignored; the parse that follows reloads from the cache and then sees
        // the older list and ping time.
        if (m_cache) (void)m_cache->SaveAdCache(answer->promoList, m_clock->Now());
        // Done under the same lock as the save, so no other worker's save can come between the
        // two.
        ParsePromoListLocked();
    }
    return answer->newVersion;
}

void CPromoClient::ParsePromoList() {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    ParsePromoListLocked();
}

void CPromoClient::ParsePromoListLocked() {
    std::u16string list = m_cache ? m_cache->LoadAdCache() : std::u16string();
    const uint32_t lastPing = m_cache ? m_cache->LoadPingTime() : 0;
    const std::string host = StatsHostLocked();
    // A cached list shorter than kMinPromoListLength, including an empty one when there is no
    // cache, is replaced by the built-in list.
    if (list.size() < kMinPromoListLength) list = BuiltInPromoList();
    // Parse apart from the map, then merge under its lock, so the UI thread never waits long.
    PromoMap entries;
    AddPromoEntries(list, host, entries);
    // Here m_mapMutex is taken while m_cacheMutex is held; no member takes them in the other
    // order.
    std::lock_guard<std::mutex> lock(m_mapMutex);
    m_tLastPing = lastPing;
    // Entries are merged: a URL already present gets the new text, and entries missing from this
    // list stay.
    for (auto& [url, text] : entries) m_mapPromo[url] = std::move(text);
}

std::string CPromoClient::StatsHostLocked() const {
    return m_cache ? m_cache->LoadStatsHost(m_strDefaultHost) : m_strDefaultHost;
}

bool CPromoClient::SaveAdCache(const std::u16string& list, uint32_t time) {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    // False when there is no cache.
    return m_cache && m_cache->SaveAdCache(list, time);
}

std::u16string CPromoClient::LoadAdCache() const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    return m_cache ? m_cache->LoadAdCache() : std::u16string();
}

uint32_t CPromoClient::LoadPingTime() const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    return m_cache ? m_cache->LoadPingTime() : 0;
}

PromoMap CPromoClient::PromoSnapshot() const {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_mapPromo;
}

size_t CPromoClient::PromoCount() const {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_mapPromo.size();
}

std::optional<PromoEntry> CPromoClient::PromoEntryAt(size_t index) const {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    if (index >= m_mapPromo.size()) return std::nullopt;
    const auto entry = std::next(m_mapPromo.begin(), static_cast<std::ptrdiff_t>(index));
    return PromoEntry{entry->first, entry->second};
}

uint32_t CPromoClient::LastPing() const {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_tLastPing;
}

void CPromoClient::CopyPromoTo(CProductClient& product) const {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    product.m_mapPromo = m_mapPromo;
    product.m_tLastPing = m_tLastPing;
}

bool CPromoClient::ClaimNewVersionQuestion() {
    const uint32_t now = m_clock->Now();
    std::lock_guard<std::mutex> lock(m_mapMutex);
    // The first claim of a run always succeeds; later claims use the same wrapping difference as
    // the ping.
    if (m_tQuestionAsked && static_cast<uint32_t>(now - *m_tQuestionAsked) < kPingInterval) {
        return false;
    }
    m_tQuestionAsked = now;
    return true;
}

bool CPromoClient::TryBeginVersionCheck() {
    bool expected = false;
    // Only a caller that finds false sets it to true, so of two racing callers exactly one gets
    // true.
    return m_bVersionCheckRunning.compare_exchange_strong(expected, true);
}

void CPromoClient::EndVersionCheck() {
    m_bVersionCheckRunning = false;
}

bool CPromoClient::VersionCheckRunning() const {
    return m_bVersionCheckRunning;
}
