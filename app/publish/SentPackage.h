// What an upload began to send, kept beside the package so that only the same package resumes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Result.h"

/// The package an upload began to send, and where to: its SHA-256 digest and size, the upload URL
/// and the X-GalleryName value. A run resumes what the server holds only when the package it is
/// about to send is recorded with all four the same; otherwise it starts the upload afresh.
struct SentPackage {
    std::string digest;
    int64_t size = 0;
    std::string url;
    std::string nameToken;

    bool operator==(const SentPackage&) const = default;
};

/// The record's path: the package path followed by ".sent" (ToWeb.pkg gives ToWeb.pkg.sent).
std::string SentRecordPath(const std::string& packagePath);

/// The record at `path`; none when it is missing or not a record of this form. The file holds four
/// lines, "sha256 ", "size ", "url " and "name " each followed by its value.
std::optional<SentPackage> ReadSentRecord(const std::string& path);

/// Writes the record at `path`, replacing an older one as a whole.
Status WriteSentRecord(const std::string& path, const SentPackage& sent);

/// Deletes the record at `path`; a missing record is fine.
Status DeleteSentRecord(const std::string& path);
