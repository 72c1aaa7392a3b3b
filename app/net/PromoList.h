// The promotion list: lines of id, target address and display text, and the built-in list.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

/// Click-through URL to display text (UTF-8), in the map's order.
using PromoMap = std::map<std::string, std::string>;

/// A cached list shorter than this many code units is replaced by the built-in list.
inline constexpr size_t kMinPromoListLength = 10;

/// Adds an entry for every line of `list` (lines end at LF; an empty line, or a line that
/// begins with LF, takes the rest of the text as one line). A line is "id,target,display" with
/// a non-empty id and target; the display text is the rest, commas and a trailing CR included.
/// The key is ClickThroughUrl(host, id, target); an equal key takes the later text, and the map
/// is not emptied first. Other lines add nothing.
void AddPromoEntries(std::u16string_view list, const std::string& host, PromoMap& map);

/// The seven lines that stand in when no list is cached, one for each of the maker's products.
std::u16string BuiltInPromoList();
