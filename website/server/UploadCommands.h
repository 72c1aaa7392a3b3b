// The application requests INIT, PUT and END: storing, resuming and installing an upload.
#pragma once

#include <optional>
#include <string>

#include "CgiRequest.h"
#include "SiteConfig.h"
#include "SiteLock.h"
#include "UploadStore.h"

/// The reply tokens of the upload protocol.
namespace reply {
inline constexpr const char* kOk = "OK";
inline constexpr const char* kDone = "DONE";
inline constexpr const char* kAccessDenied = "ERR01";
inline constexpr const char* kCannotOpenTarget = "ERR02";
inline constexpr const char* kNotUploaded = "ERR03";
inline constexpr const char* kUnknownCommand = "ERR04";
inline constexpr const char* kCannotOpenConfig = "ERR05";
inline constexpr const char* kCannotOpenAccess = "ERR06";
inline constexpr const char* kCannotCreateIndex = "ERR07";
}  // namespace reply

/// The header of every reply to the application (lines end with a single LF).
inline constexpr const char* kPlainTextHeader = "Content-Type: text/plain\n\n";

/// Handles one application request (X-AuthEmail present). The site lock is held only while the
/// store or the galleries change, never while the request body comes in over the network or a
/// package is unpacked, so other requests never wait for a slow upload.
class CUploadCommands {
public:
    CUploadCommands(const CSiteConfig& config, std::string configPath)
        : m_config(config), m_configPath(std::move(configPath)) {}

    /// The reply token for the request; `nameToken` is X-GalleryName without its first
    /// character; `body` is the descriptor of the request body (read by PUT only).
    std::string Handle(const CCgiRequest& request, const std::string& nameToken, int body) const;

private:
    std::string Init(const CCgiRequest& request, CUploadStore& store) const;
    std::string Put(const CCgiRequest& request, CUploadStore& store, int body) const;
    std::string End(const CCgiRequest& request, CUploadStore& store) const;
    /// Installs the complete upload `stored`; no value when another request was installing it
    /// and has been waited for (the caller looks at the store again). Takes the lock's hold.
    std::optional<std::string> Install(std::optional<CSiteLock>& lock, CUploadStore& store,
                                       const StoredUpload& stored, uint64_t size,
                                       const std::string& alias, const char* command) const;
    /// The reply to a repeat of the request that installed this upload, or no value when the
    /// request is no such repeat. A marked upload is installed when a gallery folder carries its
    /// mark, whichever command installed it and however long ago; that gallery gets the link its
    /// alias file names when a kill left it out, or `alias` when it has no alias file yet. An
    /// unmarked one when the last installation of its name token was made by this command with
    /// this size a short while ago, and for INIT only when `foundWhole`: the request saw the bytes
    /// whole in the store before that installation emptied it.
    std::optional<std::string> Repeat(const CUploadStore& store, const char* command, uint64_t size,
                                      const std::string& alias, bool foundWhole) const;
    /// True when the store still holds an upload that was installed (the installing request
    /// ended before it could empty the store); the store is emptied.
    bool ClearInstalled(CUploadStore& store, const StoredUpload& stored, uint64_t size) const;
    std::string SuccessOrIndexError(const char* success) const;
    std::optional<CSiteLock> Lock() const;

    const CSiteConfig& m_config;
    std::string m_configPath;
};

/// The album name carried by an upload name token (hex of UTF-16LE), as UTF-8; empty when the
/// token is no such hex text.
std::string AlbumNameOfToken(const std::string& nameToken);
