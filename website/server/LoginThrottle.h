// A growing pause after failed logins, per e-mail and client address, kept in one bounded table
// in the private sessions folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "LoginFailureTable.h"

class CSiteConfig;

/// The pause before the next check after `failures` failed logins in a row: none after none,
/// then half a second, doubling with each failure up to kMaxLoginDelaySeconds.
double LoginDelaySeconds(unsigned failures);
inline constexpr double kMaxLoginDelaySeconds = 30;
/// A try that would have to wait longer than this (many tries at once) fails unchecked.
inline constexpr double kMaxLoginWaitSeconds = 60;
/// Failures of one address, whatever e-mails they named, that pass before that address is slowed
/// down as a whole: enough for a person who mistypes, far too few to push other rows out.
inline constexpr unsigned kFreeFailuresPerAddress = 20;
/// A row whose last failure is older than this, and whose pause is over, is forgotten.
inline constexpr long kLoginFailureMemorySeconds = 60L * 60;
/// The table never holds more rows than this; the rows whose last failure is oldest go first.
inline constexpr size_t kMaxLoginFailureRows = 1000;

/// The name of the table file in the sessions folder.
inline constexpr const char* kLoginFailureTableName = "login-failures";

/// True for the names of the files, one per e-mail, that earlier versions kept failures in; they
/// are deleted when the next failure is counted.
bool IsLegacyLoginFailureRecordName(const std::string& name);

/// The address a client is known by: REMOTE_ADDR as given, an IPv6 address by its /64 network
/// (one subscriber's share), an IPv4 address mapped into IPv6 as IPv4.
std::string ThrottledAddress(const std::string& remoteAddress);

/// Failed logins, listed e-mail or not, in the table file `login-failures` of the private
/// `folder`, one row per e-mail and client address and one per client address alone, each under
/// a digest of what it counts. A stranger's failures slow down only the tries from the stranger's
/// own address: the right password from any other address is checked at once. Tries that come at
/// once are spaced out too, since each one moves the next try's time on before it is checked.
class CLoginThrottle {
public:
    /// `folder` ends in "/".
    explicit CLoginThrottle(std::string folder) : m_folder(std::move(folder)) {}

    /// Waits until a try for `email` from `address` (see ThrottledAddress) may be checked. False,
    /// without waiting, when that is more than kMaxLoginWaitSeconds away: the try then fails
    /// unchecked.
    bool Admit(const std::string& email, const std::string& address) const;
    /// Counts a failed try; forgets expired rows and keeps at most kMaxLoginFailureRows.
    void Failed(const std::string& email, const std::string& address) const;
    /// Forgets the failures of `email` from `address`, and of `address` alone.
    void Succeeded(const std::string& email, const std::string& address) const;

    /// The row of `email` from `address`, when there is one.
    std::optional<LoginFailureRow> Row(const std::string& email, const std::string& address) const;
    /// The row of `address` alone, when there is one.
    std::optional<LoginFailureRow> AddressRow(const std::string& address) const;
    /// How many rows the table holds.
    size_t RowCount() const;
    /// The table file's path.
    std::string TablePath() const { return m_folder + kLoginFailureTableName; }

private:
    std::string m_folder;
};

/// The access check of every login, from the application's headers or the login form: waits as
/// the failed logins of `email` from `remoteAddress` (REMOTE_ADDR) ask, then
/// CSiteConfig::CheckAccess with the level ADMIN, and counts the outcome. The pause is kept only
/// while the sessions folder is private.
bool CheckLogin(const CSiteConfig& config, const std::string& email, const std::string& password,
                const std::string& remoteAddress);
