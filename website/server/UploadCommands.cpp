// INIT, PUT and END. A stored upload is continued only by the same name token and declared size,
// each byte of a body only at its own place in the package, and an upload is installed once.
#include "UploadCommands.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <future>
#include <system_error>
#include <vector>

#include "ByteSource.h"
#include "FileDigest.h"
#include "GalleryStore.h"
#include "HexText.h"
#include "IndexPage.h"
#include "LoginThrottle.h"
#include "Utf16.h"

namespace {

// The body is stored in pieces of this size, each under the site lock for a moment only.
constexpr size_t kBodyPiece = 256 * 1024;

// Fills `buffer` from `input` up to its size or `left` bytes, whichever is less; fewer only at
// the end of the input.
size_t ReadPiece(int input, std::vector<char>& buffer, uint64_t left, bool& ended) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
    size_t filled = 0;
    while (filled < want) {
        const ssize_t got = ::read(input, buffer.data() + filled, want - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended = true;  // the client stopped sending: what arrived is kept for a resumption
            break;
        }
        filled += static_cast<size_t>(got);
    }
    return filled;
}

bool IsPackageFault(const Error& error) {
    return error.code == ErrorCode::kDataLoss || error.code == ErrorCode::kInvalidArgument;
}

}  // namespace

std::string AlbumNameOfToken(const std::string& nameToken) {
    const std::optional<std::string> bytes = HexDecode(nameToken);
    return bytes ? Utf16ToUtf8(LeBytesToUtf16(*bytes)) : std::string();
}

std::string CUploadCommands::Handle(const CCgiRequest& request, const std::string& nameToken,
                                    int body) const {
    const std::string email = HexDecode(request.Header("X-AuthEmail")).value_or("");
    std::string passwordHex = request.Header("X-AuthPassword");
    if (!passwordHex.empty()) passwordHex.erase(0, 1);
    const std::string password = HexDecode(passwordHex).value_or("");
    if (!CheckLogin(m_config, email, password, request.Variable("REMOTE_ADDR")))
        return reply::kAccessDenied;

    const std::string command = request.Header("X-Command");
    if (command != "INIT" && command != "PUT" && command != "END") return reply::kUnknownCommand;
    const Result<PublishMark> mark =
        ReadPublishMark(request.Header("X-PublishId"), request.Header("X-PackageSha256"));
    if (!mark.ok()) return reply::kUnknownCommand;
    CUploadStore store(m_config.Value("TEMP"), nameToken, mark.value());
    if (command == "INIT") return Init(request, store);
    if (command == "PUT") return Put(request, store, body);
    return End(request, store);
}

std::optional<CSiteLock> CUploadCommands::Lock() const {
    Result<CSiteLock> lock = CSiteLock::Acquire(m_configPath);
    if (!lock.ok()) return std::nullopt;
    return std::move(lock).value();
}

std::string CUploadCommands::SuccessOrIndexError(const char* success) const {
    const CIndexPage index(m_config.Value("HTDOCS"), m_config.Value("TEMPLATES"),
                           m_config.Value("INDEX"), m_config.Value("ROOT_URI"));
    return index.CreateIndex().ok() ? success : reply::kCannotCreateIndex;
}

std::optional<std::string> CUploadCommands::Repeat(const CUploadStore& store, const char* command,
                                                   uint64_t size, const std::string& alias,
                                                   bool foundWhole) const {
    const char* success = std::string(command) == "INIT" ? reply::kDone : reply::kOk;
    if (!store.Mark().empty()) {
        CGalleryStore galleries(m_config.Value("HTDOCS"), m_config.Value("INDEX"));
        const std::optional<std::string> folder = galleries.FindPublished(store.Mark());
        if (!folder) return std::nullopt;
        // The request that installed it may have ended before it made the link, or carried no
        // alias at all (an INIT of an earlier version): the gallery gets the link its alias file
        // names, else this request's alias.
        galleries.LinkIfUnlinked(*folder, alias);
        return SuccessOrIndexError(success);
    }
    // A client that sends no publish mark is known by name token and size alone, which another
    // package of its album can share: an INIT is answered from the record only when it found
    // its bytes whole in the store itself, since "DONE" for a package never received would lose
    // that upload, while "OK0" costs at most a second copy.
    if (std::string(command) != "END" && !foundWhole) return std::nullopt;
    const std::optional<InstallRecord> record = store.ReadRecord();
    if (!record || record->nameToken != store.NameToken() || record->command != command ||
        record->size != size)
        return std::nullopt;
    if (std::time(nullptr) - record->written > kRepeatWindowSeconds) return std::nullopt;
    struct stat st {};
    const std::string folder = m_config.Value("HTDOCS") + record->folder;
    if (!IsGalleryFolderName(record->folder) || ::lstat(folder.c_str(), &st) != 0 ||
        FileIdentity{st.st_dev, st.st_ino} != record->folderIdentity) {
        return std::nullopt;  // the gallery was removed since: this is a new upload
    }
    return SuccessOrIndexError(success);
}

bool CUploadCommands::ClearInstalled(CUploadStore& store, const StoredUpload& stored,
                                     uint64_t size) const {
    if (!store.Mark().empty()) {
        // The gallery carries the mark from before it was renamed into place.
        const CGalleryStore galleries(m_config.Value("HTDOCS"), m_config.Value("INDEX"));
        if (!galleries.FindPublished(store.Mark())) return false;
    } else {
        // A fresh INIT deletes the record, so a record beside a complete store means that the
        // store's upload is the one the record names.
        const std::optional<InstallRecord> record = store.ReadRecord();
        if (!record || record->nameToken != stored.nameToken || record->size != size) return false;
    }
    Result<UniqueFd> data = store.OpenData();
    if (!data.ok() || ::flock(data.value().get(), LOCK_EX | LOCK_NB) != 0) return false;
    store.Clear(stored, IdentityOf(data.value().get()));
    return true;
}

std::string CUploadCommands::Init(const CCgiRequest& request, CUploadStore& store) const {
    const std::string sizeText = request.Header("X-FileSize");
    const std::optional<uint64_t> size = ParseSize(sizeText);
    if (!size || *size == 0) return reply::kUnknownCommand;
    // The application sends its alias with INIT too, so whichever command installs the gallery
    // links it.
    const std::string alias = request.Header("X-GalleryAlias");
    // Set once this request has found its upload whole in the store while another request was
    // installing it (or had installed it and ended before emptying the store).
    bool foundWhole = false;
    for (;;) {
        std::optional<CSiteLock> lock = Lock();
        if (!lock) return reply::kCannotOpenConfig;
        const std::optional<StoredUpload> stored = store.ReadParam();
        if (store.Holds(stored) && ParseSize(stored->sizeText) == size) {
            const uint64_t count = store.DataSize();
            if (count < *size) return reply::kOk + std::to_string(count);
            if (count == *size) {
                foundWhole = true;
                if (ClearInstalled(store, *stored, *size)) continue;
                std::optional<std::string> installed =
                    Install(lock, store, *stored, *size, alias, "INIT");
                if (installed) return *installed;
                continue;
            }
        } else if (!store.Holds(stored)) {
            if (std::optional<std::string> repeated =
                    Repeat(store, "INIT", *size, alias, foundWhole))
                return *repeated;
        }
        // Stored bytes continue only the same package: same name token and same declared size.
        CUploadStore::RemoveAbandoned(m_config.Value("TEMP"), std::time(nullptr));
        if (!store.Start(sizeText).ok()) return reply::kCannotOpenTarget;
        return std::string(reply::kOk) + "0";
    }
}

std::string CUploadCommands::Put(const CCgiRequest& request, CUploadStore& store, int body) const {
    StoredUpload owner;
    uint64_t declared = 0;
    uint64_t position = 0;  // where in the package the next byte of the body belongs
    const std::optional<uint64_t> length = request.ContentLength();
    {
        std::optional<CSiteLock> lock = Lock();
        if (!lock) return reply::kCannotOpenConfig;
        const std::optional<StoredUpload> stored = store.ReadParam();
        // Bytes are appended only to the upload that this name token started.
        if (!store.Holds(stored)) return reply::kNotUploaded;
        const std::optional<uint64_t> size = ParseSize(stored->sizeText);
        if (!size) return reply::kNotUploaded;
        declared = *size;
        const uint64_t count = store.DataSize();
        position = count;
        if (length) {
            // The body runs from the resume offset to the end of the package. The store may hold
            // more than that offset: the program of a body that broke off can still have been
            // storing what the web server had taken in when INIT counted. Those bytes are passed
            // over, never stored twice, when they are this body's own; a body that would leave a
            // gap or brings other bytes (another package of this name and size) is refused.
            if (*length > declared || declared - *length > count) return reply::kNotUploaded;
            position = declared - *length;
        }
        owner = *stored;
    }
    const uint64_t start = position;
    std::vector<char> buffer(kBodyPiece);
    uint64_t left = length.value_or(UINT64_MAX);
    bool ended = false;
    while (left > 0 && !ended) {
        // The network is read with no lock held.
        const size_t filled = ReadPiece(body, buffer, left, ended);
        if (filled == 0) break;
        left -= filled;
        std::optional<CSiteLock> lock = Lock();
        if (!lock) return reply::kCannotOpenConfig;
        if (position + filled > declared) {
            // A body longer than the upload needs does not belong to it: taken back whole.
            store.TakeBack(owner, start);
            return reply::kNotUploaded;
        }
        const Status appended = store.Append(owner, position, buffer.data(), filled);
        if (!appended.ok()) {
            return appended.error().code == ErrorCode::kAlreadyExists ? reply::kNotUploaded
                                                                      : reply::kCannotOpenTarget;
        }
        position += filled;
    }
    return reply::kOk;
}

std::string CUploadCommands::End(const CCgiRequest& request, CUploadStore& store) const {
    const std::optional<uint64_t> size = ParseSize(request.Header("X-FileSize"));
    if (!size || *size == 0) return reply::kUnknownCommand;
    const std::string alias = request.Header("X-GalleryAlias");
    for (;;) {
        std::optional<CSiteLock> lock = Lock();
        if (!lock) return reply::kCannotOpenConfig;
        const std::optional<StoredUpload> stored = store.ReadParam();
        if (store.Holds(stored)) {
            if (ParseSize(stored->sizeText) != size || store.DataSize() != *size)
                return reply::kNotUploaded;
            if (ClearInstalled(store, *stored, *size)) continue;
            std::optional<std::string> installed =
                Install(lock, store, *stored, *size, alias, "END");
            if (installed) return *installed;
            continue;
        }
        if (std::optional<std::string> repeated = Repeat(store, "END", *size, alias, false))
            return *repeated;
        return reply::kNotUploaded;
    }
}

std::optional<std::string> CUploadCommands::Install(std::optional<CSiteLock>& lock,
                                                    CUploadStore& store, const StoredUpload& stored,
                                                    uint64_t size, const std::string& alias,
                                                    const char* command) const {
    Result<std::unique_ptr<CFileByteSource>> package = CFileByteSource::Open(store.DataPath());
    if (!package.ok()) return reply::kNotUploaded;
    const int packageFd = package.value()->Descriptor();
    if (::flock(packageFd, LOCK_EX | LOCK_NB) != 0) {
        // Another request installs this very upload (the client sent it again): wait until that
        // one has ended, then look at the store anew.
        lock.reset();
        while (::flock(packageFd, LOCK_SH) != 0 && errno == EINTR) {
        }
        return std::nullopt;
    }
    const FileIdentity data = IdentityOf(packageFd);
    CGalleryStore galleries(m_config.Value("HTDOCS"), m_config.Value("INDEX"));
    std::vector<CWorkFolder> leftovers = galleries.ClaimLeftovers();
    Result<CWorkFolder> work = galleries.CreateWorkFolder();
    lock.reset();
    for (CWorkFolder& leftover : leftovers) (void)galleries.Delete(std::move(leftover));
    // A store that could not be written into stays for the next attempt.
    if (!work.ok()) return reply::kNotUploaded;

    // The digest is taken on another core while the package is unpacked; the gallery is put in
    // place only when it matches.
    std::future<Result<std::string>> digest;
    if (!stored.mark.empty()) {
        const auto take = [packageFd, path = store.DataPath()] {
            return Sha256OfOpenFile(packageFd, path);
        };
        try {
            digest = std::async(std::launch::async, take);
        } catch (const std::system_error&) {
            digest = std::async(std::launch::deferred, take);  // no thread to be had: taken after
        }
    }
    Status unpacked = galleries.Unpack(work.value(), *package.value(),
                                       AlbumNameOfToken(stored.nameToken), stored.mark);
    if (digest.valid()) {
        // Bytes that are not the package the client began (a body gone astray, a disk fault) are
        // never installed; they go, and the client's next run sends the package anew.
        const Result<std::string> taken = digest.get();
        if (taken.ok() && taken.value() != stored.mark.digest) {
            unpacked = MakeError(ErrorCode::kDataLoss,
                                 store.DataPath() + ": the bytes are not the package sent");
        } else if (!taken.ok() && unpacked.ok()) {
            unpacked = taken.error();
        }
    }
    lock = Lock();
    if (!lock) return reply::kCannotOpenConfig;
    Result<std::string> folder = unpacked.ok() ? galleries.Publish(work.value(), alias)
                                               : Result<std::string>(unpacked.error());
    if (!folder.ok()) {
        // A package that can never install goes, so that no retry fails on it again.
        if (IsPackageFault(folder.error())) store.Clear(stored, data);
        lock.reset();
        (void)galleries.Delete(std::move(work).value());
        return reply::kNotUploaded;
    }
    struct stat st {};
    InstallRecord record;
    record.nameToken = stored.nameToken;
    record.size = size;
    record.command = command;
    record.folder = folder.value();
    if (::lstat((m_config.Value("HTDOCS") + record.folder).c_str(), &st) == 0) {
        record.folderIdentity = FileIdentity{st.st_dev, st.st_ino};
    }
    // Without its record a repeated request would install the gallery again; it is written
    // before the store is emptied, so a request killed in between leaves a store that the next
    // one recognises as installed. A marked upload needs none: its gallery carries the mark.
    if (stored.mark.empty()) (void)store.WriteRecord(record);
    store.Clear(stored, data);
    return SuccessOrIndexError(std::string(command) == "INIT" ? reply::kDone : reply::kOk);
}
