// Registry key names: backslash-separated components, checked one by one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

/// The components of a key name such as "SOFTWARE\Tessaray\Albavista". Refuses an empty name,
/// empty components (so a leading, trailing or doubled backslash), "." and "..", '/' and
/// control characters: none of them can name a key on disk.
Result<std::vector<std::string>> SplitRegistryKeyName(std::string_view keyName);
