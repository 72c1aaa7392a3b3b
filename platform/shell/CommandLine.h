// Command lines as text: quoting one argument and splitting a line back into its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

/// The argument in double quotes, with '"', '`', '$' and '\' escaped by a backslash: the
/// quoting of a desktop entry's Exec key, which SplitCommandLine undoes.
std::string QuoteArgument(std::string_view argument);

/// Splits a command line at blanks; double-quoted parts may hold blanks and the escapes that
/// QuoteArgument writes. Fails on an unterminated quote or a stray backslash escape.
Result<std::vector<std::string>> SplitCommandLine(std::string_view line);
