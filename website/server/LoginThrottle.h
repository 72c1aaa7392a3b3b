// A growing pause after failed logins, per e-mail, kept in the private sessions folder.
#pragma once

#include <string>

class CSiteConfig;

/// The pause before the next check after `failures` failed logins in a row: none after none,
/// then half a second, doubling with each failure up to kMaxLoginDelaySeconds.
double LoginDelaySeconds(unsigned failures);
inline constexpr double kMaxLoginDelaySeconds = 30;
/// A try that would have to wait longer than this (many tries at once) fails unchecked.
inline constexpr double kMaxLoginWaitSeconds = 60;

/// True for the file names CLoginThrottle keeps its records under.
bool IsLoginFailureRecordName(const std::string& name);

/// Failed logins of an e-mail, listed or not, in a file of the private `folder` named by a hash of
/// the e-mail: how many failed in a row and when the next try may be checked. Tries that come at
/// once are spaced out too, since each one moves that time on before it is checked.
class CLoginThrottle {
public:
    /// `folder` ends in "/".
    explicit CLoginThrottle(std::string folder) : m_folder(std::move(folder)) {}

    /// Waits until a try for `email` may be checked. False, without waiting, when that is more
    /// than kMaxLoginWaitSeconds away: the try then fails unchecked.
    bool Admit(const std::string& email) const;
    /// Counts a failed try.
    void Failed(const std::string& email) const;
    /// Forgets the failures of `email`.
    void Succeeded(const std::string& email) const;

    /// The record's path for `email`.
    std::string RecordPath(const std::string& email) const;

private:
    std::string m_folder;
};

/// The access check of every login, from the application's headers or the login form: waits as
/// the failed logins of `email` ask, then CSiteConfig::CheckAccess with the level ADMIN, and
/// counts the outcome. The pause is kept only while the sessions folder is private.
bool CheckLogin(const CSiteConfig& config, const std::string& email, const std::string& password);
