// The upload store: `gallery` (name token and declared size) and `gallery.dat` (bytes so far).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Result.h"

/// What `gallery` holds: the upload name token and the declared size as received.
struct StoredUpload {
    std::string nameToken;
    std::string sizeText;
};

/// The declared size of a size text: its leading decimal digits, 0 without any (saturating).
uint64_t ParseDeclaredSize(const std::string& sizeText);

/// The two temporary files in the folder `TEMP`. The caller holds the site lock.
class CUploadStore {
public:
    /// `folder` is the value of `TEMP`, used as a prefix.
    explicit CUploadStore(std::string folder) : m_folder(std::move(folder)) {}

    /// `TEMP` + "gallery": the name token and the declared size.
    std::string ParamPath() const { return m_folder + "gallery"; }
    /// `TEMP` + "gallery.dat": the bytes received so far.
    std::string DataPath() const { return m_folder + "gallery.dat"; }

    /// The stored upload, or no value when `gallery` cannot be read.
    std::optional<StoredUpload> ReadParam() const;

    /// Starts an upload afresh: deletes `gallery.dat` first (so old bytes can never be joined to the
    /// new upload), then writes `gallery` with the token, LF and the size text.
    [[nodiscard]] Status CreateParam(const std::string& nameToken, const std::string& sizeText);

    /// The stored byte count: the size of `gallery.dat`, 0 when it is missing.
    uint64_t DataSize() const;

    /// Appends the request body read from `input` (up to `contentLength` bytes when the web server
    /// gave one, else to its end) to `gallery.dat`. The file never grows past `limit` bytes: a body
    /// that does not fit is taken back whole and the call fails with kOutOfRange. kIoError when the
    /// file cannot be opened or written.
    [[nodiscard]] Status Append(int input, std::optional<uint64_t> contentLength, uint64_t limit);

    /// Deletes `gallery`, then `gallery.dat`.
    void Clear();

private:
    std::string m_folder;
};
