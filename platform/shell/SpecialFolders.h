// The folders the programs ask the shell for: programs, the applications menu, temporary files.
#pragma once

#include <string>

#include "Result.h"

enum class SpecialFolder {
    kProgramFiles,  ///< ${XDG_DATA_HOME:-~/.local/share}
    kPrograms,      ///< the applications menu: ${XDG_DATA_HOME:-~/.local/share}/applications
    kTemporary,     ///< ${TMPDIR:-/tmp}
    kConfig,        ///< ${XDG_CONFIG_HOME:-~/.config}
};

/// The folder's absolute path without a trailing '/'. A relative XDG or TMPDIR value is ignored,
/// as the base-directory rules ask. With `create`, the folder and its missing parents are made.
/// Fails when HOME is needed but unset or relative, or when the folder cannot be created.
Result<std::string> GetSpecialFolder(SpecialFolder folder, bool create);

/// Creates a new folder only this user can enter, named `prefix` plus six random characters,
/// in the temporary folder. Returns its path without a trailing '/'.
Result<std::string> CreatePrivateTempFolder(const std::string& prefix);
