// The browser operations of the index and login pages: op=index, login and remove.
#pragma once

#include <string>

#include "CgiRequest.h"
#include "SiteConfig.h"

/// Handles one browser request (no X-AuthEmail).
class CBrowserOperations {
public:
    CBrowserOperations(const CSiteConfig& config, std::string configPath)
        : m_config(config), m_configPath(std::move(configPath)) {}

    /// The whole CGI reply (header lines and body) for the request; `body` is the descriptor of a
    /// posted form.
    std::string Handle(CCgiRequest& request, int body) const;

private:
    std::string Index() const;
    std::string Login(const CCgiRequest& request) const;
    std::string Remove(const CCgiRequest& request) const;
    bool CreateIndex() const;

    const CSiteConfig& m_config;
    std::string m_configPath;
};

/// A redirect that every web server sends as one: a Status line and the Location.
std::string RedirectTo(const std::string& location);
