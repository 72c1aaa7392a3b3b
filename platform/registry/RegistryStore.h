// The registry stand-in: keys with text and number values, kept in files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "RegistryValues.h"
#include "Result.h"

enum class RegistryRoot { kCurrentUser, kLocalMachine };

/// The key under HKEY_LOCAL_MACHINE that holds one subkey per uninstall entry.
inline constexpr const char* kUninstallKeyParent =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

/// A file-backed key store. Each root is a folder (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE) under
/// the store's folder; a key is a folder per component, named after it with ".key" appended, and
/// holds its values in the file "values" (RegistryValues.h), written atomically. Key names are
/// compared exactly, case included.
class CRegistryStore {
public:
    /// The user's store: ${XDG_CONFIG_HOME:-~/.config}/albavista-registry.
    static Result<CRegistryStore> OpenUserStore();
    /// A store in `folder` (created on the first write).
    explicit CRegistryStore(std::string folder) : m_folder(std::move(folder)) {}

    /// Creates the key and every missing key above it; an existing key is fine.
    Status CreateKey(RegistryRoot root, std::string_view keyName);
    /// True when the key exists.
    bool KeyExists(RegistryRoot root, std::string_view keyName) const;
    /// Sets a REG_SZ value of an existing key.
    Status SetString(RegistryRoot root, std::string_view keyName, const std::string& valueName,
                     const std::string& text);
    /// Sets a REG_DWORD value of an existing key.
    Status SetDword(RegistryRoot root, std::string_view keyName, const std::string& valueName,
                    uint32_t number);
    /// A REG_SZ value; kNotFound when the key or value is missing, kInvalidArgument for a number.
    Result<std::string> QueryString(RegistryRoot root, std::string_view keyName,
                                    const std::string& valueName) const;
    /// A REG_DWORD value; kNotFound when the key or value is missing, kInvalidArgument for a text.
    Result<uint32_t> QueryDword(RegistryRoot root, std::string_view keyName,
                                const std::string& valueName) const;
    /// Deletes one value; kNotFound when it is missing.
    Status DeleteValue(RegistryRoot root, std::string_view keyName, const std::string& valueName);
    /// Deletes the key with its values and everything below it; kNotFound when it is missing.
    Status DeleteKey(RegistryRoot root, std::string_view keyName);

    /// The folder that holds the key.
    Result<std::string> KeyFolder(RegistryRoot root, std::string_view keyName) const;

private:
    Result<RegistryValues> ReadValues(RegistryRoot root, std::string_view keyName) const;
    Status SetValue(RegistryRoot root, std::string_view keyName, const std::string& valueName,
                    RegistryData data);

    std::string m_folder;
};
