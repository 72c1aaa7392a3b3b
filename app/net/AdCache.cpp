// The promotion list and ping time kept in the registry store, and the statistics host setting.
#include "AdCache.h"

#include <optional>

#include "Utf16.h"

namespace {

constexpr RegistryRoot kRoot = RegistryRoot::kCurrentUser;
const std::string kAdValue = "ad";
const std::string kTimeValue = "time";
const std::string kStatsHostValue = "StatsHost";

/// The bytes a value would give a reader: a text as UTF-16LE with its terminating NUL, a
/// number as its four little-endian bytes.
std::string ValueBytes(const RegistryData& data) {
    if (const uint32_t* number = std::get_if<uint32_t>(&data)) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
        return bytes;
    }
    return Utf16ToLeBytes(Utf8ToUtf16(std::get<std::string>(data))) + std::string(2, '\0');
}

/// The value whatever its type; none when the key or the value is missing.
std::optional<RegistryData> QueryAny(const CRegistryStore& store, const std::string& name) {
    if (Result<std::string> text = store.QueryString(kRoot, kAdCacheKey, name); text.ok()) {
        return RegistryData(std::move(text).value());
    }
    if (Result<uint32_t> number = store.QueryDword(kRoot, kAdCacheKey, name); number.ok()) {
        return RegistryData(number.value());
    }
    return std::nullopt;
}

}  // namespace

bool CAdCache::SaveAdCache(const std::u16string& list, uint32_t time) {
    if (!m_store.CreateKey(kRoot, kAdCacheKey).ok()) return false;
    const bool listWritten =
        m_store.SetString(kRoot, kAdCacheKey, kAdValue, Utf16ToUtf8(list)).ok();
    const bool timeWritten = m_store.SetDword(kRoot, kAdCacheKey, kTimeValue, time).ok();
    return listWritten && timeWritten;
}

std::u16string CAdCache::LoadAdCache() const {
    const std::optional<RegistryData> value = QueryAny(m_store, kAdValue);
    if (!value) return {};
    const std::string bytes = ValueBytes(*value);
    if (bytes.size() > kAdCacheMaxBytes) return {};
    std::u16string text = LeBytesToUtf16(bytes);
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos) text.resize(nul);
    return text;
}

uint32_t CAdCache::LoadPingTime() const {
    const std::optional<RegistryData> value = QueryAny(m_store, kTimeValue);
    if (!value) return 0;
    const std::string bytes = ValueBytes(*value);
    if (bytes.size() > 4) return 0;
    uint32_t time = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        time |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return time;
}

std::string CAdCache::LoadStatsHost(const std::string& fallback) const {
    Result<std::string> host = m_store.QueryString(kRoot, kAdCacheKey, kStatsHostValue);
    if (!host.ok() || host.value().empty()) return fallback;
    return std::move(host).value();
}
