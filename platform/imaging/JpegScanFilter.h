// The scans of a progressive JPEG that a decode at 1/8 of the size really needs.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

/// A JPEG without some of its scans, as pieces of the original bytes in order.
struct ReducedJpeg {
    std::vector<std::string_view> parts;
    /// How many scans were left out.
    int skippedScans = 0;
};

/// The progressive JPEG without the AC scans of the components marked in `dcOnlyComponents` (by
/// their order in the frame header): for a component decoded at 1/8 of its size every block
/// becomes one pixel from its DC coefficient alone, so those scans cannot change the picture.
/// Everything else (tables, markers, the other scans) is kept byte for byte. Nothing is returned
/// when the file is not progressive, not well formed up to its end marker, leaves nothing out, or
/// leaves any of the first ten coefficients of a component short of full precision: a full decode
/// smooths the blocks of such a file, which a decode without some of its scans cannot repeat.
std::optional<ReducedJpeg> DropAcScans(std::string_view jpeg,
                                       const std::vector<bool>& dcOnlyComponents);
