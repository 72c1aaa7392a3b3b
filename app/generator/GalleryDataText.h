// Filling the data-file templates: item objects and the gallery text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GalleryNames.h"
#include "Options.h"

/// Placeholder and value pairs, in the order in which they are tried at each position.
using Placeholders = std::vector<std::pair<std::u16string, std::u16string>>;

/// Replaces every placeholder in the template in one pass from left to right, so text that a
/// value brings in is never substituted again.
std::u16string FillPlaceholders(const std::u16string& templateText,
                                const Placeholders& placeholders);

/// The object template filled for one item (`escapedDescription` already escaped).
std::u16string FillObjectText(const std::u16string& objectTemplate, const ItemNames& names,
                              const std::u16string& escapedDescription);

/// The gallery template filled with the (escaped) album name, the options' numbers and the joined
/// object texts.
std::u16string FillGalleryText(const std::u16string& galleryTemplate,
                               const std::u16string& escapedName, const COptions& options,
                               const std::u16string& objects);
