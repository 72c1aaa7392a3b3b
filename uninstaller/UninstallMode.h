// Choosing the uninstaller's mode from its command line.
#pragma once

/// True for copy mode: the command line (the arguments joined by blanks), stripped of trailing
/// white space, ends in exactly "-c" (case-sensitive). Anything else is remove mode.
bool IsCopyMode(int argc, const char* const argv[]);
