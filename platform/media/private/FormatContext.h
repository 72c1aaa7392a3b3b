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
/// says; only a regular file) and reads its stream information. Every blocking call gives up after
/// `deadline`. With `probeStreams` false the stream information is only probed by decoding when
/// the container's headers leave a video stream without its frame size or any stream without its
/// length.
Result<FormatContextPtr> OpenClip(const std::string& path,
                                  std::chrono::steady_clock::time_point deadline,
                                  bool probeStreams = true);

}  // namespace media_detail
