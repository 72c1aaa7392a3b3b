// Temporary files that requests killed while writing left behind, found by their names and age.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

class CSiteConfig;

/// How long a temporary file of ours stays untouched before it counts as left behind: far longer
/// than any write of the server takes.
inline constexpr long kTemporaryLeftoverSeconds = 5L * 60;

/// True when `name` is the temporary file of one of the server's own files, named as an atomic
/// write names it: "." + the file's name + "." + six letters or digits. The server's own files
/// are listed in one place, in the source beside this: the index page `indexName`, the upload
/// store's files, the table of failed logins and the login sessions.
bool IsOwnTemporaryName(std::string_view name, std::string_view indexName);

/// Deletes the temporary files of ours in `folder` (ending in "/") that have not changed for
/// kTemporaryLeftoverSeconds before `now`. Nothing else is touched.
void RemoveTemporaryLeftovers(const std::string& folder, std::string_view indexName, time_t now);

/// RemoveTemporaryLeftovers in every folder the server writes its files in: `HTDOCS`, `TEMP` and
/// the sessions folder beside the access list.
void RemoveSiteTemporaryLeftovers(const CSiteConfig& config, time_t now);
