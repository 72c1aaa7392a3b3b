// The values of one registry key and their text form in the key's values file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "Result.h"

/// A value's data: REG_SZ as text, REG_DWORD as a 32-bit number.
using RegistryData = std::variant<std::string, uint32_t>;

/// The values of one key by name (the empty name is the key's default value).
using RegistryValues = std::map<std::string, RegistryData>;

/// One line per value: "sz" or "dword", a tab, the name, a tab, the data, a line feed; in names
/// and text data a backslash is written "\\" and every control character "\xHH".
std::string FormatRegistryValues(const RegistryValues& values);

/// Reads what FormatRegistryValues wrote; fails on any other text, naming `fileName`.
Result<RegistryValues> ParseRegistryValues(std::string_view text, const std::string& fileName);
