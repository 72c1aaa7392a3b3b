// The application requests INIT, PUT and END: storing, resuming and installing an upload.
#pragma once

#include <string>

#include "CgiRequest.h"
#include "SiteConfig.h"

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

/// Handles one application request (X-AuthEmail present) under the site lock.
class CUploadCommands {
public:
    CUploadCommands(const CSiteConfig& config, std::string configPath)
        : m_config(config), m_configPath(std::move(configPath)) {}

    /// The reply token for the request; `nameToken` is X-GalleryName without its first
    /// character; `body` is the descriptor of the request body (read by PUT only).
    std::string Handle(const CCgiRequest& request, const std::string& nameToken, int body) const;

private:
    std::string Init(const CCgiRequest& request, const std::string& nameToken) const;
    std::string Put(const CCgiRequest& request, const std::string& nameToken, int body) const;
    std::string End(const CCgiRequest& request, const std::string& nameToken) const;
    std::string Install(const std::string& nameToken, const std::string& alias, const char* success) const;

    const CSiteConfig& m_config;
    std::string m_configPath;
};

/// The album name carried by an upload name token (hex of UTF-16LE), as UTF-8; empty when the
/// token is no such hex text.
std::string AlbumNameOfToken(const std::string& nameToken);
