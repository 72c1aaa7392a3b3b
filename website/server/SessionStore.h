// Login sessions: the pass cookie carries a random token whose record stays on the server.
#pragma once

#include <string>
#include <string_view>

#include "Result.h"

/// How long a login lasts on the server side.
inline constexpr long kSessionLifetimeSeconds = 12L * 60 * 60;

/// One file per session in a folder outside the served documents (beside the access list), named
/// by the token's first half and holding its second half, so file names alone open no session.
/// The folder must be private to the web server's user: sessions are neither kept nor read in a
/// folder that others can read or write.
class CSessionStore {
public:
    /// `folder` ends in "/"; it is created (mode 0700) when missing.
    explicit CSessionStore(std::string folder) : m_folder(std::move(folder)) {}

    /// The folder the sessions of a site live in: the access list's folder + "sessions/".
    static std::string FolderFor(const std::string& accessListPath);
    /// Whether `name` is that of a session's file in that folder.
    static bool IsSessionFileName(std::string_view name);

    /// Creates `folder` (mode 0700) when missing; fails with kPermissionDenied, naming the fix,
    /// when it is no folder of this process's user or others may read, write or enter it.
    [[nodiscard]] static Status EnsurePrivateFolder(const std::string& folder);

    /// Starts a session for `email`, remembering a salted digest of its password field so that a
    /// changed password ends the session (the field itself, which may be a plain-text password,
    /// is never written). Returns the token (64 hexadecimal digits). Drops expired sessions.
    Result<std::string> Create(const std::string& email, const std::string& passwordField);

    /// True when `token` names a live session of `email` whose password field is still
    /// `passwordField` (an empty field, a user no longer listed, never passes).
    bool Check(const std::string& token, const std::string& email,
               const std::string& passwordField) const;

private:
    void RemoveExpired() const;
    std::string m_folder;
};
