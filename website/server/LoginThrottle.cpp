// The pause after failed logins: a row per e-mail and address and a looser one per address, each
// under a digest of what it counts, in one table that stays small.
#include "LoginThrottle.h"

#include <arpa/inet.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "FileDigest.h"
#include "FileUtils.h"
#include "SessionStore.h"
#include "SiteConfig.h"

namespace {

// A legacy record name is this prefix followed by exactly kLegacyKeyLength lowercase hexadecimal
// digits, so "fail-" names 21 characters long.
constexpr const char* kLegacyRecordPrefix = "fail-";
constexpr size_t kLegacyKeyLength = 16;

// Wall-clock milliseconds since the epoch, the scale of every nextTryMs and lastFailureMs in the
// table, so rows written by one request can be compared by another process.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Rounds to the nearest millisecond: 0.5 s gives 500, 30 s gives 30000.
int64_t Milliseconds(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1000));
}

// The address's own row waits only once the free failures are used up.
double AddressDelaySeconds(unsigned failures) {
    // The address row's count is shifted down by the free failures: a count of 20 or fewer gives
    // no pause, 21 gives LoginDelaySeconds(1) = 0.5 s, 22 gives 1 s.
    return LoginDelaySeconds(failures > kFreeFailuresPerAddress ? failures - kFreeFailuresPerAddress
                                                                : 0);
}

// "E" + digest for a row of an e-mail from an address, "A" + digest for one of an address alone.
std::string RowKey(char kind, const std::string& address, const std::string* email) {
    // Address and e-mail are hex-encoded before joining, so a ':' inside an e-mail cannot shift
    // the field boundaries and make two different pairs hash alike.
    std::string text(1, kind);
    text += ":" + HexEncode(address.data(), static_cast<int64_t>(address.size()));
    if (email) text += ":" + HexEncode(email->data(), static_cast<int64_t>(email->size()));
    // A digest of fixed length that no chosen e-mail can make collide with another row's.
    return kind + Sha256OfText(text);
}

std::string PairKey(const std::string& email, const std::string& address) {
    return RowKey('E', address, &email);
}

std::string AddressKey(const std::string& address) {
    return RowKey('A', address, nullptr);
}

// The pointer leads into the table's map and is valid only while that table lives and no row is
// inserted or erased.
LoginFailureRow* Find(std::map<std::string, LoginFailureRow>& rows, const std::string& key) {
    const auto found = rows.find(key);
    return found == rows.end() ? nullptr : &found->second;
}

// nextTryMs never moves earlier: a later time already reserved by Admit stays. With now 1000 and
// 0.5 s it becomes 1500, unless it already held 3000.
void CountFailure(LoginFailureRow& row, int64_t now, double delaySeconds) {
    row.lastFailureMs = now;
    row.nextTryMs = std::max(row.nextTryMs, now + Milliseconds(delaySeconds));
}

// Names are gathered first and unlinked after the listing ends, so entries are not removed while
// readdir walks the folder; a failed unlink is ignored.
void RemoveLegacyRecords(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (IsLegacyLoginFailureRecordName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    for (const std::string& name : names) ::unlinkat(::dirfd(dir.get()), name.c_str(), 0);
}

}  // namespace

// 1 failure gives 0.5 s, 2 give 1 s, 3 give 2 s, 7 would give 32 s and are cut to
// kMaxLoginDelaySeconds; clamping the exponent at 16 keeps pow small for huge counts.
double LoginDelaySeconds(unsigned failures) {
    if (failures == 0) return 0;
    return std::min(kMaxLoginDelaySeconds,
                    0.5 * std::pow(2.0, static_cast<double>(std::min(failures, 16u) - 1)));
}

bool IsLegacyLoginFailureRecordName(const std::string& name) {
    const std::string prefix = kLegacyRecordPrefix;
    return name.size() == prefix.size() + kLegacyKeyLength &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

// Anything inet_pton cannot read as IPv6, IPv4 text included, is returned unchanged.
std::string ThrottledAddress(const std::string& remoteAddress) {
    unsigned char bytes[16];
    if (::inet_pton(AF_INET6, remoteAddress.c_str(), bytes) != 1) return remoteAddress;
    static constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char text[INET6_ADDRSTRLEN] = {};
    // An IPv4-mapped address (::ffff:a.b.c.d) becomes plain a.b.c.d, so it shares rows with the
    // same client reached over IPv4.
    if (std::memcmp(bytes, kMappedPrefix, sizeof kMappedPrefix) == 0) {
        return ::inet_ntop(AF_INET, bytes + 12, text, sizeof text) ? text : remoteAddress;
    }
    // The low 64 bits are cleared, so 2001:db8:1:2:aaaa:bbbb:cccc:dddd becomes "2001:db8:1:2::/64"
    // and every host of that network shares one address row.
    std::memset(bytes + 8, 0, 8);
    return ::inet_ntop(AF_INET6, bytes, text, sizeof text) ? std::string(text) + "/64"
                                                           : remoteAddress;
}

// The table is locked only while reading and reserving; the sleep comes after the scope closes, so
// waiting tries do not hold the lock against each other.
bool CLoginThrottle::Admit(const std::string& email, const std::string& address) const {
    int64_t now = 0;
    int64_t start = 0;
    {
        std::optional<CLoginFailureTable> table = CLoginFailureTable::Open(TablePath(), false);
        if (!table) return true;  // no failures
        LoginFailureRow* pair = Find(table->Rows(), PairKey(email, address));
        LoginFailureRow* own = Find(table->Rows(), AddressKey(address));
        if (!pair && !own) return true;
        now = NowMs();
        start = now;
        if (pair) start = std::max(start, pair->nextTryMs);
        if (own) start = std::max(start, own->nextTryMs);
        // A try too far away is refused before anything is reserved or saved, so it does not push
        // later tries further out.
        if (start - now > Milliseconds(kMaxLoginWaitSeconds)) return false;
        // The next try waits for this one's turn and the pause a further failure would bring.
        if (pair) pair->nextTryMs = start + Milliseconds(LoginDelaySeconds(pair->count + 1));
        if (own) own->nextTryMs = start + Milliseconds(AddressDelaySeconds(own->count + 1));
        table->Save();
    }
    if (start > now) std::this_thread::sleep_for(std::chrono::milliseconds(start - now));
    return true;
}

void CLoginThrottle::Failed(const std::string& email, const std::string& address) const {
    const std::string pairKey = PairKey(email, address);
    const std::string addressKey = AddressKey(address);
    {
        // With create the lock file is made and a missing table starts empty; operator[] below
        // inserts zeroed rows for new keys.
        std::optional<CLoginFailureTable> table = CLoginFailureTable::Open(TablePath(), true);
        if (!table) return;
        const int64_t now = NowMs();
        LoginFailureRow& pair = table->Rows()[pairKey];
        pair.count += 1;
        // A first failure gives count 1 and nextTryMs now+500, while the new address row gets no
        // pause.
        CountFailure(pair, now, LoginDelaySeconds(pair.count));
        LoginFailureRow& own = table->Rows()[addressKey];
        own.count += 1;
        CountFailure(own, now, AddressDelaySeconds(own.count));
        // Pruning comes after counting, so the rows just touched are the newest and are never the
        // ones cut by the row limit.
        table->Prune(now, kLoginFailureMemorySeconds * 1000, kMaxLoginFailureRows);
        table->Save();
    }
    // Runs after the table's lock is released.
    RemoveLegacyRecords(m_folder);
}

void CLoginThrottle::Succeeded(const std::string& email, const std::string& address) const {
    std::optional<CLoginFailureTable> table = CLoginFailureTable::Open(TablePath(), false);
    if (!table) return;
    const size_t erased =
        table->Rows().erase(PairKey(email, address)) + table->Rows().erase(AddressKey(address));
    // Nothing is written when neither row existed, so a success without failures leaves the file
    // untouched.
    if (erased > 0) table->Save();
}

std::optional<LoginFailureRow> CLoginThrottle::Row(const std::string& email,
                                                   const std::string& address) const {
    // Reading takes the table's lock as well but never saves; the row is copied out before the
    // lock is released.
    std::optional<CLoginFailureTable> table = CLoginFailureTable::Open(TablePath(), false);
    if (!table) return std::nullopt;
    const LoginFailureRow* row = Find(table->Rows(), PairKey(email, address));
    return row ? std::optional(*row) : std::nullopt;
}

std::optional<LoginFailureRow> CLoginThrottle::AddressRow(const std::string& address) const {
    std::optional<CLoginFailureTable> table = CLoginFailureTable::Open(TablePath(), false);
    if (!table) return std::nullopt;
    const LoginFailureRow* row = Find(table->Rows(), AddressKey(address));
    return row ? std::optional(*row) : std::nullopt;
}

size_t CLoginThrottle::RowCount() const {
    std::optional<CLoginFailureTable> table = CLoginFailureTable::Open(TablePath(), false);
    return table ? table->Rows().size() : 0;
}

bool CheckLogin(const CSiteConfig& config, const std::string& email, const std::string& password,
                const std::string& remoteAddress) {
    const std::string folder = CSessionStore::FolderFor(config.Value("ACCESS"));
    // The throttle is used only with a non-empty e-mail and a private sessions folder; otherwise
    // the password is checked at once and nothing is counted.
    const bool kept = !email.empty() && CSessionStore::EnsurePrivateFolder(folder).ok();
    const CLoginThrottle throttle(folder);
    const std::string address = ThrottledAddress(remoteAddress);
    // A refused Admit returns false without calling CheckAccess.
    if (kept && !throttle.Admit(email, address)) return false;
    const bool passed = config.CheckAccess(email, password, "ADMIN");
    if (kept) passed ? throttle.Succeeded(email, address) : throttle.Failed(email, address);
    return passed;
}
