// The upload protocol on the wire: the header lines of INIT, PUT and END and the reading of
// replies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

/// The failure code of a run that the user stopped.
inline constexpr int kUploadStopped = 911;

/// Who uploads and which album: UTF-8 texts as the options and the main window hold them; and
/// which publish of which package, for a server that keeps every publish apart.
struct UploadIdentity {
    std::string email;
    std::string password;
    std::string albumName;
    /// The package's SHA-256 (64 lowercase hexadecimal digits) and the publish id (32), sent as
    /// "X-PackageSha256" and "X-PublishId" after the protocol's own lines of every request; a
    /// server that does not know them ignores them. Neither is sent while empty.
    std::string packageDigest{};
    std::string publishId{};
};

/// The declared size of an INIT that makes the server drop what it holds under the gallery name
/// and start afresh: no package is 1 byte long (the smallest entry takes 9), so this size never
/// equals the size the server stored for an upload, which is what a stored upload is continued by.
inline constexpr int64_t kStartAfreshSize = 1;

/// The value of X-GalleryName: "G" + HEX(album name as UTF-16LE).
std::string GalleryNameValue(const std::string& albumName);

/// "X-AuthEmail: " + HEX(e-mail bytes), "X-AuthPassword: P" + HEX(password bytes) and
/// "X-GalleryName: G" + HEX(album name as UTF-16LE), each ending in CR LF.
std::vector<std::string> IdentityHeaderLines(const UploadIdentity& identity);
/// The five lines of INIT: identity, "X-FileSize", "X-Command: INIT"; then the publish lines and,
/// for a non-empty alias, "X-GalleryAlias", so that a server which installs the package at this
/// INIT (all its bytes had arrived before) links the alias as END would.
std::vector<std::string> InitHeaderLines(const UploadIdentity& identity, int64_t packageSize,
                                         const std::string& alias = "");
/// The four lines of PUT: identity, "X-Command: PUT"; then the publish lines.
std::vector<std::string> PutHeaderLines(const UploadIdentity& identity);
/// The lines of END: identity, "X-GalleryAlias" (only for a non-empty alias), "X-Private",
/// "X-FileSize", "X-Command: END"; then the publish lines.
std::vector<std::string> EndHeaderLines(const UploadIdentity& identity, const std::string& alias,
                                        int32_t bPrivate, int64_t packageSize);

/// Refuses an alias that a header line cannot carry: control characters (CR, LF, NUL, ...) other
/// than TAB. Anything else is sent; the server ignores an alias it cannot use as a link name. The
/// empty alias (none) is fine.
Status CheckAlias(const std::string& alias);

/// What an INIT reply says.
struct InitReply {
    enum class Kind { kDone, kResume, kFailed };
    Kind kind = Kind::kFailed;
    int64_t offset = 0;  ///< for kResume: the byte the PUT starts at (may be out of range)
    int code = 0;        ///< for kFailed: the server's ERR code, else 0
};

/// The codes of the server's failures, "ERR01" to "ERR07"; the user is told each in its own words.
inline constexpr int kFirstServerErrorCode = 1;
inline constexpr int kLastServerErrorCode = 7;

/// Reads an INIT reply text: "DONE"; "OK" + [-]digits (no digits: 0); "ERR" + two digits;
/// anything else fails with 0. Case-sensitive.
InitReply ReadInitReply(std::string_view text);
/// The code of an "ERR" reply (the two characters after "ERR" as a decimal number) when it is one
/// of the server's codes (kFirstServerErrorCode to kLastServerErrorCode); 0 for any other reply,
/// so that "ERR42" is told as a failure the application has no words for.
int ReadErrorCode(std::string_view text);
