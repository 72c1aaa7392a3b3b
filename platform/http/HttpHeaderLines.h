// Turns the client's extra header lines into the entries libcurl sends, byte for byte.
#pragma once

#include <string>
#include <vector>

#include "Result.h"

/// Checks complete header lines ("Name: value" + CR LF) and turns them into entries for the HTTP
/// layer. A later line replaces an earlier one of the same name (compared without case) in its
/// place. libcurl would drop a line with an empty value, so such a line travels joined by CR LF to
/// a neighbouring line; on the wire every line appears exactly as given, in order.
/// Fails for a line with no name, no colon, or a CR or LF anywhere but at its end.
Result<std::vector<std::string>> ToHttpLayerHeaders(const std::vector<std::string>& lines);
