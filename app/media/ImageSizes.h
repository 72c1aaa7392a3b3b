// The thumbnail, medium and large pictures of one album item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Options.h"
#include "Result.h"

/// Large-picture modes of the options.
enum LargeMode : int32_t {
    kLargeOriginalSize = 0,
    kLargeSpecifiedSize = 1,
    kLargeNotPublished = 2,
};

/// Makes the picture's sizes in `outputFolder` (ending in '/'): `p/` thumbnail, `w/` medium and,
/// by the large mode, `f/` large, all JPEG, turned clockwise by `angle` (90, 180 or 270; any other
/// value leaves the picture as it is). The name gets an "i" in front as long as `p/` (then `w/`)
/// already holds a non-empty file of that name. EXIF orientation is not applied and not carried
/// over, so all sizes show the same way up. The source is decoded once, at the smallest scale that
/// still covers the largest scaled size; the large picture of the original size is a lossless copy
/// or turn where that gives the same result. The caller may ignore the result: a picture that
/// cannot be read writes nothing, a failed write leaves the other sizes attempted. Only a regular
/// file is read; a picture whose file or decoding would take more than the decoder's limits
/// (kMaxPictureFileBytes, kMaxDecodeBytes) is refused with kOutOfRange before it is decoded.
Status MakeImageSizes(const std::string& outputFolder, const std::string& sourcePath,
                      std::string pictureName, const COptions& options, int32_t angle);

/// The largest picture file that is read (1 GiB).
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{1} << 30;
/// The most memory one picture's decoding may take besides its file (2 GiB).
inline constexpr uint64_t kMaxDecodeBytes = uint64_t{2} << 30;

/// About how much memory MakeImageSizes takes for this picture at most (its file, the decoder's
/// buffers and the decoded picture), from the file's size and the start of its header. Fails as
/// MakeImageSizes fails to read the file.
Result<size_t> ImageSizesMemory(const std::string& sourcePath, const COptions& options,
                                int32_t angle);
