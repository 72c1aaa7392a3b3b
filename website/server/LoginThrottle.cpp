// Failure records: "COUNT NEXT_TRY_MS", read and changed under flock(2) of the record itself.
#include "LoginThrottle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <thread>

#include "SessionStore.h"
#include "SiteConfig.h"
#include "UniqueFd.h"

namespace {

constexpr const char* kRecordPrefix = "fail-";
constexpr size_t kKeyLength = 16;

struct Failures {
    unsigned count = 0;
    int64_t nextTryMs = 0;
};

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t DelayMs(unsigned failures) {
    return static_cast<int64_t>(std::llround(LoginDelaySeconds(failures) * 1000));
}

Failures ReadFailures(int fd) {
    char text[64] = {};
    Failures failures;
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got > 0 && std::sscanf(text, "%u %" SCNd64, &failures.count, &failures.nextTryMs) != 2)
        failures = {};
    return failures;
}

void WriteFailures(int fd, const Failures& failures) {
    char text[64];
    const int length =
        std::snprintf(text, sizeof text, "%u %" PRId64, failures.count, failures.nextTryMs);
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text, static_cast<size_t>(length), 0);
}

bool LockRecord(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

double LoginDelaySeconds(unsigned failures) {
    if (failures == 0) return 0;
    return std::min(kMaxLoginDelaySeconds,
                    0.5 * std::pow(2.0, static_cast<double>(std::min(failures, 16u) - 1)));
}

bool IsLoginFailureRecordName(const std::string& name) {
    const std::string prefix = kRecordPrefix;
    return name.size() == prefix.size() + kKeyLength &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

std::string CLoginThrottle::RecordPath(const std::string& email) const {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : email) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char key[kKeyLength + 1];
    std::snprintf(key, sizeof key, "%016" PRIx64, hash);
    return m_folder + kRecordPrefix + key;
}

bool CLoginThrottle::Admit(const std::string& email) const {
    UniqueFd fd(::open(RecordPath(email).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return true;  // no failures
    if (!LockRecord(fd.get())) return true;
    Failures failures = ReadFailures(fd.get());
    const int64_t now = NowMs();
    const int64_t start = std::max(now, failures.nextTryMs);
    if (start - now > static_cast<int64_t>(kMaxLoginWaitSeconds * 1000)) return false;
    // The next try waits for this one's turn and the pause a further failure would bring.
    failures.nextTryMs = start + DelayMs(failures.count + 1);
    WriteFailures(fd.get(), failures);
    fd.reset();
    if (start > now) std::this_thread::sleep_for(std::chrono::milliseconds(start - now));
    return true;
}

void CLoginThrottle::Failed(const std::string& email) const {
    UniqueFd fd(::open(RecordPath(email).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd || !LockRecord(fd.get())) return;
    Failures failures = ReadFailures(fd.get());
    failures.count += 1;
    failures.nextTryMs = std::max(failures.nextTryMs, NowMs() + DelayMs(failures.count));
    WriteFailures(fd.get(), failures);
}

void CLoginThrottle::Succeeded(const std::string& email) const {
    ::unlink(RecordPath(email).c_str());
}

bool CheckLogin(const CSiteConfig& config, const std::string& email, const std::string& password) {
    const std::string folder = CSessionStore::FolderFor(config.Value("ACCESS"));
    const bool kept = !email.empty() && CSessionStore::EnsurePrivateFolder(folder).ok();
    const CLoginThrottle throttle(folder);
    if (kept && !throttle.Admit(email)) return false;
    const bool passed = config.CheckAccess(email, password, "ADMIN");
    if (kept) passed ? throttle.Succeeded(email) : throttle.Failed(email);
    return passed;
}
