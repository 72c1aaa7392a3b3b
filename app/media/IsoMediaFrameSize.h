// The frame size an MP4 or QuickTime file states for its video, read from its boxes alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct StatedFrameSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const StatedFrameSize&) const = default;
};

/// The width and height in the sample description of the file's last video track, read without
/// FFmpeg (a few small reads, no libraries to load). This is what the file says, which FFmpeg may
/// correct from the coded stream: callers that need FFmpeg's answer still ask FFmpeg. Nothing when
/// the file is no regular MP4 or QuickTime file, has no video track, or holds what this reader does
/// not follow (a video track with several sample descriptions, a cover picture, which FFmpeg counts
/// as one more video stream, boxes that run past their parent or the file).
std::optional<StatedFrameSize> ReadIsoMediaFrameSize(const std::string& path);
