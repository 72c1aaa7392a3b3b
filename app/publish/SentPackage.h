// What an upload began to send, kept beside the package so that only the same package resumes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Result.h"

/// The package an upload began to send, and where to: its SHA-256 digest and size, the upload URL
/// and the X-GalleryName value, with the publish id made when that upload began. A run resumes
/// what the server holds, under the same publish id, only when the package it is about to send is
/// recorded with the first four the same and a publish id; otherwise it starts the upload afresh
/// with a new id.
struct SentPackage {
    std::string digest;
    int64_t size = 0;
    std::string url;
    std::string nameToken;
    /// 32 lowercase hexadecimal digits; empty in a record of an earlier version, which never
    /// resumes.
    std::string publishId{};

    bool operator==(const SentPackage&) const = default;
    /// True when both name the same package sent to the same place, whatever the publish id.
    bool SamePackageAs(const SentPackage& other) const {
        return digest == other.digest && size == other.size && url == other.url &&
               nameToken == other.nameToken;
    }
};

/// A new publish id: 16 random bytes as 32 lowercase hexadecimal digits.
Result<std::string> NewPublishId();

/// The record's path: the package path followed by ".sent" (ToWeb.pkg gives ToWeb.pkg.sent).
std::string SentRecordPath(const std::string& packagePath);

/// The record at `path`; none when it is missing or not a record of this form. The file holds the
/// lines "sha256 ", "size ", "url ", "name " and "publish ", each followed by its value; a record
/// of an earlier version lacks the last line and is read with an empty publish id.
std::optional<SentPackage> ReadSentRecord(const std::string& path);

/// Writes the record at `path`, replacing an older one as a whole.
Status WriteSentRecord(const std::string& path, const SentPackage& sent);

/// Deletes the record at `path`; a missing record is fine.
Status DeleteSentRecord(const std::string& path);
