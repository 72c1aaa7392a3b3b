// Login sessions: the pass cookie carries a random token whose record stays on the server.
#pragma once

#include <string>

#include "Result.h"

/// How long a login lasts on the server side.
inline constexpr long kSessionLifetimeSeconds = 12L * 60 * 60;

/// One file per session in a folder outside the served documents (beside the access list), named
/// by the token's first half and holding its second half, so file names alone open no session.
class CSessionStore {
public:
    /// `folder` ends in "/"; it is created (mode 0700) when missing.
    explicit CSessionStore(std::string folder) : m_folder(std::move(folder)) {}

    /// The folder the sessions of a site live in: the access list's folder + "sessions/".
    static std::string FolderFor(const std::string& accessListPath);

    /// Starts a session for `email`, remembering its password hash so that a changed password
    /// ends the session. Returns the token (64 hexadecimal digits). Drops expired sessions.
    Result<std::string> Create(const std::string& email, const std::string& passwordField);

    /// True when `token` names a live session of `email` whose password hash is still
    /// `passwordField` (an empty field, a user no longer listed, never passes).
    bool Check(const std::string& token, const std::string& email, const std::string& passwordField) const;

private:
    void RemoveExpired() const;
    std::string m_folder;
};
