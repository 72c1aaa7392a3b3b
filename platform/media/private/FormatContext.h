// Opening a clip with FFmpeg, shared by the clip readers of this folder; not for use outside it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "Result.h"

struct AVFormatContext;

namespace media_detail {

/// Closes an opened input.
struct FormatContextDeleter {
    void operator()(AVFormatContext* context) const;
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;

/// Opens `path` as a local file only (no other protocol, whatever the name or the file's content
/// says) and reads its stream information. Every blocking call gives up after `deadline`.
Result<FormatContextPtr> OpenClip(const std::string& path,
                                  std::chrono::steady_clock::time_point deadline);

}  // namespace media_detail
