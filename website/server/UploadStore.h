// The upload store of one upload (an album's, or one publish of it): its name token, declared size
// and publish mark, the bytes so far, and a record of its last installation.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "PublishMark.h"
#include "Result.h"
#include "UniqueFd.h"

/// A declared size: decimal digits only, nothing else, at most 2^63 - 1; no value otherwise.
std::optional<uint64_t> ParseSize(std::string_view text);

/// Which file a path named when it was looked at: a file written anew is another file.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// What the store's name file holds, and which file that was.
struct StoredUpload {
    std::string nameToken;
    std::string sizeText;
    PublishMark mark;
    FileIdentity identity;
};

/// The last installation of an album: a request that repeats the one that installed it is
/// answered as that one was, without a second installation.
struct InstallRecord {
    std::string nameToken;
    uint64_t size = 0;
    std::string command;  ///< "INIT" or "END"
    std::string folder;   ///< the gallery folder it became, such as GAL3
    FileIdentity folderIdentity;
    time_t written = 0;
};

/// How long a repeated INIT or END is recognised: longer than an HTTP client goes on resending.
inline constexpr long kRepeatWindowSeconds = 30L * 60;
/// A store of another album that has not changed for this long is given up at the next fresh INIT.
inline constexpr long kAbandonedStoreSeconds = 24L * 60 * 60;

/// The files of one upload in the folder `TEMP`, named after the SHA-256 of its name token and
/// publish mark, so uploads of different albums, and different publishes of one album, go on side
/// by side: ".gallery.KEY" (the token, LF and the declared size as received; then, for a marked
/// upload, LF, the publish id, LF and the digest), ".gallery.KEY.dat" (the bytes so far, in order)
/// and ".gallery.KEY.done" (the last installation of an unmarked upload). The full token and mark
/// in the name file decide whether a store is an upload's, never the key alone. The caller holds
/// the site lock for every call.
class CUploadStore {
public:
    /// `folder` is the value of `TEMP`, used as a prefix.
    CUploadStore(std::string folder, std::string nameToken, PublishMark mark = {});

    std::string ParamPath() const { return m_folder + m_stem; }
    std::string DataPath() const { return m_folder + m_stem + ".dat"; }
    std::string RecordPath() const { return m_folder + m_stem + ".done"; }

    /// The name file's content, or no value when it cannot be read. See Holds.
    std::optional<StoredUpload> ReadParam() const;
    /// True when `stored` is an upload of this store's name token and publish mark.
    bool Holds(const std::optional<StoredUpload>& stored) const {
        return stored && stored->nameToken == m_token && stored->mark == m_mark;
    }
    const PublishMark& Mark() const { return m_mark; }
    const std::string& NameToken() const { return m_token; }

    /// Starts this upload afresh: deletes the bytes and the record first (so old bytes can
    /// never be joined to the new upload), then writes the name file anew.
    [[nodiscard]] Status Start(const std::string& sizeText);

    /// The stored byte count: the size of the data file, 0 when it is missing.
    uint64_t DataSize() const;

    /// Stores `size` bytes that belong at `offset` of the package, when the name file is still
    /// `owner`: the data file always holds the package from its start, so only the bytes past its
    /// end are appended (another body of this upload may have stored the others already, and
    /// those must be the very bytes given here). kAlreadyExists (nothing written) when another
    /// request changed the store meanwhile, the bytes would leave a gap or differ from the bytes
    /// stored at their place; kIoError when the file cannot be opened, read or written.
    [[nodiscard]] Status Append(const StoredUpload& owner, uint64_t offset, const char* data,
                                size_t size);
    /// Cuts the data file back to `offset` bytes when the name file is still `owner`.
    void TakeBack(const StoredUpload& owner, uint64_t offset);

    /// Opens the data file for reading (the package of an installation).
    Result<UniqueFd> OpenData() const;

    /// Deletes the name file and then the data file, each only when it is still the file the
    /// installation began with.
    void Clear(const StoredUpload& owner, const FileIdentity& data);

    [[nodiscard]] Status WriteRecord(const InstallRecord& record);
    /// The record, or no value when there is none that can be read.
    std::optional<InstallRecord> ReadRecord() const;

    /// Deletes the stores of every album that have not changed for kAbandonedStoreSeconds and
    /// records older than kRepeatWindowSeconds. Data that an installation holds stays.
    static void RemoveAbandoned(const std::string& folder, time_t now);

private:
    std::string m_folder;
    std::string m_token;
    PublishMark m_mark;
    std::string m_stem;
};

/// The identity of an open file.
FileIdentity IdentityOf(int fd);
