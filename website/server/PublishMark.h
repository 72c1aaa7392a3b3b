// The publish mark: what tells one publish of a package from every other.
#pragma once

#include <optional>
#include <string>

#include "Result.h"

/// What tells one publish of a package from every other: the id the application made when it
/// began the upload (X-PublishId, 32 lowercase hexadecimal digits) and the package's SHA-256
/// (X-PackageSha256, 64). Both empty for a client that sends neither header: its upload is then
/// known by its name token and declared size alone.
struct PublishMark {
    std::string publishId;
    std::string digest;

    bool empty() const { return publishId.empty(); }
    bool operator==(const PublishMark&) const = default;
};

/// The publish mark of a request: both headers well formed (either case; kept in lower case), or
/// neither present (the empty mark). kInvalidArgument otherwise.
Result<PublishMark> ReadPublishMark(const std::string& publishIdHeader,
                                    const std::string& digestHeader);

/// The text of the mark file in a gallery folder: the publish id, LF, the digest, LF.
std::string PublishMarkText(const PublishMark& mark);
/// The mark that a mark file's text holds, or no value when it holds none.
std::optional<PublishMark> ParsePublishMarkText(const std::string& text);
