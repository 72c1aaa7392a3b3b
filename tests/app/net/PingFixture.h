// What the ping tests share: a clock they set, a registry store in a temporary folder and a
// promotion client pointed at a small HTTP server on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "PromoClient.h"
#include "RecordingHttpServer.h"
#include "TestFiles.h"
#include "Utf16.h"

/// A clock that shows what the test sets.
class CSetClock final : public IClock {
public:
    explicit CSetClock(uint32_t now) : m_now(now) {}
    uint32_t Now() const override { return m_now; }
    void Set(uint32_t now) { m_now = now; }

private:
    std::atomic<uint32_t> m_now;
};

/// A reply whose body is `text` as UTF-16LE.
inline CannedReply Utf16Reply(const std::u16string& text) {
    return CannedReply::Ok(Utf16ToLeBytes(text));
}

inline constexpr uint32_t kNow = 1700000000u;
inline const SystemIdentity kSystem{1033, 5, 1};
inline const std::string kPingTarget = "/cgi-bin/s?p=12.1033.5.1.2.01";

struct PingFixture : testing::Test {
    TempFolder folder;
    std::shared_ptr<CSetClock> clock = std::make_shared<CSetClock>(kNow);

    CRegistryStore Store() const { return CRegistryStore(folder / "registry"); }
    /// Sets `StatsHost` to the server's "127.0.0.1:port".
    void PointAt(const RecordingHttpServer& server) {
        CRegistryStore store = Store();
        ASSERT_TRUE(store.CreateKey(RegistryRoot::kCurrentUser, kAdCacheKey).ok());
        ASSERT_TRUE(store
                        .SetString(RegistryRoot::kCurrentUser, kAdCacheKey, "StatsHost",
                                   "127.0.0.1:" + std::to_string(server.Port()))
                        .ok());
    }
    std::shared_ptr<CPromoClient> MakeClient() {
        return std::make_shared<CPromoClient>(12, "2.01", Store(), clock, kSystem);
    }
    /// The click-through URL of an entry with the server as the host.
    static std::string Click(const RecordingHttpServer& server, const std::string& idAndTarget) {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + "/cgi-bin/c?a=" + idAndTarget;
    }
};
