// What the usage ping tells about the system: its language and its version.
#pragma once

#include <cstdint>
#include <string_view>

/// The system fields of the ping query.
struct SystemIdentity {
    uint32_t languageId = 1033;  ///< a Windows-style language identifier (1033 is en-US)
    uint32_t majorVersion = 0;   ///< the kernel's major version
    uint32_t minorVersion = 0;   ///< the kernel's minor version
};

/// The identifier used for a language that no Windows-style identifier stands for
/// (LOCALE_CUSTOM_UNSPECIFIED).
inline constexpr uint32_t kUnmappedLanguageId = 0x1000;

/// The Windows-style language identifier of a POSIX locale name such as "de_CH.UTF-8" or
/// "pt_BR": the language with its region where the table knows the pair, else the language's
/// default form. An empty name, "C" and "POSIX" give 1033; a language without an identifier
/// gives kUnmappedLanguageId.
uint32_t WindowsLanguageId(std::string_view localeName);

/// Major and minor number of a kernel release such as "6.1.0-18-amd64"; 0 for a number missing.
void ParseKernelRelease(std::string_view release, uint32_t& major, uint32_t& minor);

/// This system: the language of LC_ALL, LC_MESSAGES or LANG (the first that is set) and the
/// running kernel's version.
SystemIdentity GetSystemIdentity();
