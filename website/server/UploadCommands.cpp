// INIT, PUT and END. A stored upload is continued only by the same name token and declared size.
#include "UploadCommands.h"

#include <fcntl.h>
#include <unistd.h>

#include "GalleryStore.h"
#include "HexText.h"
#include "IndexPage.h"
#include "SiteLock.h"
#include "UploadStore.h"
#include "Utf16.h"

std::string AlbumNameOfToken(const std::string& nameToken) {
    const std::optional<std::string> bytes = HexDecode(nameToken);
    return bytes ? Utf16ToUtf8(LeBytesToUtf16(*bytes)) : std::string();
}

std::string CUploadCommands::Handle(const CCgiRequest& request, const std::string& nameToken, int body) const {
    const std::string email = HexDecode(request.Header("X-AuthEmail")).value_or("");
    std::string passwordHex = request.Header("X-AuthPassword");
    if (!passwordHex.empty()) passwordHex.erase(0, 1);
    const std::string password = HexDecode(passwordHex).value_or("");
    if (!m_config.CheckAccess(email, password, "ADMIN")) return reply::kAccessDenied;

    // One request at a time changes the store and the gallery folders.
    auto lock = CSiteLock::Acquire(m_configPath);
    if (!lock.ok()) return reply::kCannotOpenConfig;

    const std::string command = request.Header("X-Command");
    if (command == "INIT") return Init(request, nameToken);
    if (command == "PUT") return Put(request, nameToken, body);
    if (command == "END") return End(request, nameToken);
    return reply::kUnknownCommand;
}

std::string CUploadCommands::Init(const CCgiRequest& request, const std::string& nameToken) const {
    CUploadStore store(m_config.Value("TEMP"));
    const std::string sizeText = request.Header("X-FileSize");
    const uint64_t declared = ParseDeclaredSize(sizeText);
    const std::optional<StoredUpload> stored = store.ReadParam();
    // Stored bytes continue only the same package: same name token and same declared size. More
    // bytes than declared can never be completed, so that upload starts afresh too.
    if (stored && stored->nameToken == nameToken && ParseDeclaredSize(stored->sizeText) == declared) {
        const uint64_t count = store.DataSize();
        if (count < declared) return reply::kOk + std::to_string(count);
        if (count == declared) return Install(nameToken, "", reply::kDone);
    }
    if (!store.CreateParam(nameToken, sizeText).ok()) return reply::kCannotOpenTarget;
    return std::string(reply::kOk) + "0";
}

std::string CUploadCommands::Put(const CCgiRequest& request, const std::string& nameToken, int body) const {
    CUploadStore store(m_config.Value("TEMP"));
    const std::optional<StoredUpload> stored = store.ReadParam();
    // Bytes are appended only to the upload that this name token started.
    if (!stored || stored->nameToken != nameToken) return reply::kNotUploaded;
    const Status appended = store.Append(body, request.ContentLength(), ParseDeclaredSize(stored->sizeText));
    if (!appended.ok()) {
        return appended.error().code == ErrorCode::kOutOfRange ? reply::kNotUploaded : reply::kCannotOpenTarget;
    }
    return reply::kOk;
}

std::string CUploadCommands::End(const CCgiRequest& request, const std::string& nameToken) const {
    CUploadStore store(m_config.Value("TEMP"));
    const uint64_t declared = ParseDeclaredSize(request.Header("X-FileSize"));
    const std::optional<StoredUpload> stored = store.ReadParam();
    if (!stored || stored->nameToken != nameToken || ParseDeclaredSize(stored->sizeText) != declared ||
        store.DataSize() != declared) {
        return reply::kNotUploaded;
    }
    return Install(nameToken, request.Header("X-GalleryAlias"), reply::kOk);
}

std::string CUploadCommands::Install(const std::string& nameToken, const std::string& alias,
                                     const char* success) const {
    CUploadStore store(m_config.Value("TEMP"));
    if (store.DataSize() == 0) {
        // An upload of no bytes has no data file yet; it installs as an empty gallery.
        const int fd = ::open(store.DataPath().c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) ::close(fd);
    }
    CGalleryStore galleries(m_config.Value("HTDOCS"), m_config.Value("INDEX"));
    const Result<std::string> installed =
        galleries.InstallGallery(store.DataPath(), alias, AlbumNameOfToken(nameToken));
    if (!installed.ok()) {
        // A package the reader refuses can never install, so it goes; a store that could not be
        // written stays for the next attempt.
        const ErrorCode code = installed.error().code;
        if (code == ErrorCode::kDataLoss || code == ErrorCode::kInvalidArgument) store.Clear();
        return reply::kNotUploaded;
    }
    store.Clear();
    const CIndexPage index(m_config.Value("HTDOCS"), m_config.Value("TEMPLATES"), m_config.Value("INDEX"),
                           m_config.Value("ROOT_URI"));
    if (!index.CreateIndex().ok()) return reply::kCannotCreateIndex;
    return success;
}
