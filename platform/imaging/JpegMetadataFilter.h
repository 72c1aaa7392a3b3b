// Copies a JPEG file without the metadata segments that could make a viewer turn or recolour it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

/// The same JPEG with its APP1..APP13 and APP15 segments (EXIF with its orientation, XMP, ICC
/// profiles, Photoshop data) and comments removed; the JFIF (APP0) and Adobe (APP14) segments,
/// the tables and the compressed data are kept byte for byte. Fails with kDataLoss when the bytes
/// are not a well-formed JPEG up to the start of the scan.
Result<std::string> StripJpegMetadata(std::string_view jpeg);

/// The same as StripJpegMetadata without copying: the pieces of `jpeg` that the stripped file is
/// made of, in order (adjacent kept segments merged into one piece).
Result<std::vector<std::string_view>> KeptJpegParts(std::string_view jpeg);
