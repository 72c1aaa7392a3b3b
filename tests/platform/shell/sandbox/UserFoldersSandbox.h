// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and TMPDIR into a fresh temporary folder for one
// test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "TestFiles.h"

/// The user's folders inside a private temporary folder; the old values come back at the end.
class UserFoldersSandbox {
public:
    UserFoldersSandbox() {
        std::filesystem::create_directories(m_root / "home");
        std::filesystem::create_directories(m_root / "tmp");
        Set("HOME", m_root / "home");
        Set("XDG_DATA_HOME", m_root / "home/.local/share");
        Set("XDG_CONFIG_HOME", m_root / "home/.config");
        Set("TMPDIR", m_root / "tmp");
    }
    ~UserFoldersSandbox() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    UserFoldersSandbox(const UserFoldersSandbox&) = delete;
    UserFoldersSandbox& operator=(const UserFoldersSandbox&) = delete;

    /// Sets (or, with no value, unsets) a variable for the rest of the test.
    void Set(const std::string& name, const std::optional<std::string>& value) {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    const TempFolder& Root() const { return m_root; }
    std::string Home() const { return m_root / "home"; }
    std::string Applications() const { return m_root / "home/.local/share/applications"; }
    std::string Temp() const { return m_root / "tmp"; }

private:
    TempFolder m_root;
    std::map<std::string, std::optional<std::string>> m_saved;
};
