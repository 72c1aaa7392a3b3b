// The upload run, as the uploader thread carries it out.
#include "UploadGalleryThread.h"

#include <cstring>
#include <thread>

#include "FileDigest.h"
#include "FileUtils.h"
#include "GalleryPackage.h"
#include "HttpClient.h"
#include "Options.h"
#include "ProductClient.h"
#include "ReplyCharset.h"
#include "SentPackage.h"
#include "UploadProtocol.h"
#include "UploadReplyText.h"

namespace {

std::string TextOf(const std::string& key) {
    return g_pProductClient ? g_pProductClient->GetText(key) : key;
}

// Our server answers every command with this status, whatever its code: a reply of any other
// status comes from something in front of it (a proxy, the web server) and is a failure, however
// its body begins.
constexpr int kProtocolStatus = 200;

class CUploadRun {
public:
    CUploadRun(const UploadRunSettings& settings, IUploadObserver& observer,
               const std::atomic<bool>& stop)
        : m_settings(settings), m_observer(observer), m_stop(stop) {}

    UploadResult Run();

private:
    UploadResult Done();
    UploadResult Failed(int code, std::string message);
    bool Stopped() const { return m_stop.load(); }
    UploadIdentity Identity() {
        return {m_options.m_strEmail, m_options.m_strPassword, m_observer.GetAlbumName(),
                m_sent.digest, m_sent.publishId};
    }
    /// Sets up a client for the options' URL with `lines`; false when it cannot be opened.
    bool Prepare(CHttpClient& client, const std::vector<std::string>& lines);
    /// The whole body, NUL bytes and all; "" for none.
    static std::string ReplyText(const char* body, const CHttpClient& client) {
        return body ? std::string(body, static_cast<size_t>(client.m_nBodyLength)) : "";
    }
    /// The reply to the last request of `client` as a failure message names it, read in the
    /// charset that its header names.
    static std::string DescribedReply(const CHttpClient& client, std::string_view text) {
        return DescribeReply(client.m_nStatusCode, text,
                             CharsetOfContentType(client.QueryHeader(HttpQuery::kContentType)));
    }
    /// An INIT declaring `size` with `client`: whether a body came back, what it says (a failure
    /// with code 0 when its status is not the protocol's), and the reply as a failure message
    /// names it.
    struct InitExchange {
        bool answered = false;
        InitReply said;
        std::string reply;
        std::string error;
    };
    InitExchange Init(CHttpClient& client, int64_t size, const std::string& alias);
    /// The window's alias as it is now, refused when a header line cannot carry it.
    Result<std::string> CurrentAlias() {
        std::string alias = m_observer.GetAlias();
        RETURN_IF_ERROR(CheckAlias(alias));
        return alias;
    }
    /// Waits `pause`, watching the stop flag; false when a stop came.
    bool PauseUnlessStopped(std::chrono::milliseconds pause) const;

    const UploadRunSettings& m_settings;
    IUploadObserver& m_observer;
    const std::atomic<bool>& m_stop;
    COptions m_options;
    UploadResult m_result;
    std::string m_recordPath;
    /// The package of this run, with the publish id it is sent under.
    SentPackage m_sent;
    // Each request has its client; all live until the run ends.
    CHttpClient m_afresh;
    CHttpClient m_init;
    CHttpClient m_put;
    CHttpClient m_end;
};

UploadResult CUploadRun::Done() {
    m_result.done = true;
    m_result.failureCode = 0;
    m_result.message.clear();
    // The record goes only once the user knows: a run that ends before (killed, or its window
    // gone) leaves it, and publishing the same package again is then answered from the gallery
    // already installed instead of installing a second one.
    if (m_observer.OnUploadDone() && !m_recordPath.empty()) (void)DeleteSentRecord(m_recordPath);
    return m_result;
}

UploadResult CUploadRun::Failed(int code, std::string message) {
    m_result.done = false;
    m_result.failureCode = code;
    m_result.message = std::move(message);
    m_observer.OnUploadFailed(code, m_result.message);
    return m_result;
}

bool CUploadRun::Prepare(CHttpClient& client, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) client.AddHeader(line);
    client.m_hNotifyWnd = &m_observer;
    client.m_strRequestUrl = m_options.m_strUrl;
    client.m_pbStop = &m_stop;
    return client.Open();
}

CUploadRun::InitExchange CUploadRun::Init(CHttpClient& client, int64_t size,
                                          const std::string& alias) {
    InitExchange exchange;
    const char* body = nullptr;
    if (Prepare(client, InitHeaderLines(Identity(), size, alias)))
        body = client.Request(m_options.m_strUrl);
    exchange.answered = body != nullptr;
    const std::string text = ReplyText(body, client);
    if (client.m_nStatusCode == kProtocolStatus) exchange.said = ReadInitReply(text);
    exchange.reply = DescribedReply(client, text);
    exchange.error = client.LastError();
    client.FreeBody();
    return exchange;
}

bool CUploadRun::PauseUnlessStopped(std::chrono::milliseconds pause) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + pause;
    while (!Stopped()) {
        const Clock::time_point now = Clock::now();
        if (now >= end) return true;
        std::this_thread::sleep_for(
            std::min<Clock::duration>(end - now, std::chrono::milliseconds(10)));
    }
    return false;
}

UploadResult CUploadRun::Run() {
    Result<std::string> package = GalleryPackagePath(m_settings.galleryDir);
    if (!package.ok()) return Failed(0, package.error().message);
    // Checked before anything is packed or sent, so a bad alias cannot cost a whole upload.
    Result<std::string> alias = CurrentAlias();
    if (!alias.ok()) return Failed(0, alias.error().message);

    Status deleted = DeleteOldPackage(package.value());
    if (!deleted.ok()) return Failed(0, deleted.error().message);
    m_observer.SetStatusText(TextOf("ArchivingImages"));
    Result<int64_t> size = WriteGalleryPackage(m_settings.galleryDir, package.value());
    if (!size.ok()) return Failed(0, size.error().message);
    m_result.packageSize = size.value();
    if (size.value() <= 0) return Failed(0, package.value() + ": the gallery folder is empty");
    Result<std::string> digest = Sha256OfFile(package.value());
    if (!digest.ok()) return Failed(0, digest.error().message);

    m_options = COptions(m_settings.programFolder);
    m_options.LoadOptions();
    m_observer.SetStatusText(TextOf("UploadingImages"));
    // A stop during packing: nothing goes out.
    if (Stopped()) return Failed(kUploadStopped, "stopped");

    // A server written from the protocol alone knows an upload only by the gallery name and the
    // size, so what it holds is resumed only when this run's record says that this very package
    // was begun there; the publish id recorded with it lets our server tell this publish from
    // every other, so a retried run is answered from its own upload and never from another's.
    m_sent = SentPackage{digest.value(), size.value(), m_options.m_strUrl,
                         GalleryNameValue(m_observer.GetAlbumName()), ""};
    m_recordPath = SentRecordPath(package.value());
    // A run killed while it wrote the record left its temporary file.
    RemoveAtomicWriteLeftovers(m_recordPath);
    const std::optional<SentPackage> recorded = ReadSentRecord(m_recordPath);
    const bool resumable =
        recorded && recorded->SamePackageAs(m_sent) && !recorded->publishId.empty();
    if (resumable) {
        m_sent.publishId = recorded->publishId;
    } else {
        Result<std::string> publishId = NewPublishId();
        if (!publishId.ok()) return Failed(0, publishId.error().message);
        m_sent.publishId = publishId.value();
        const InitExchange afresh = Init(m_afresh, kStartAfreshSize, "");
        m_result.startedAfresh = true;
        if (Stopped()) return Failed(kUploadStopped, "stopped");
        if (!afresh.answered) return Failed(0, "INIT: " + afresh.error);
        const InitReply& reply = afresh.said;
        if (reply.kind == InitReply::Kind::kFailed)
            return Failed(reply.code, "INIT answered " + afresh.reply);
        // Only "OK0" says that the server dropped what it held: a server that kept its store
        // answers with the bytes it holds (or installs it), and anything sent now could be
        // joined to, or replaced by, an earlier package of this album.
        if (reply.kind != InitReply::Kind::kResume || reply.offset != 0) {
            return Failed(0, "INIT answered " + afresh.reply +
                                 " when told to start afresh: the server keeps part of an "
                                 "earlier upload of this album, which is not this package, and "
                                 "did not start afresh");
        }
    }

    // The alias goes with INIT as well: a server that finds the package whole installs it now.
    alias = CurrentAlias();
    if (!alias.ok()) return Failed(0, alias.error().message);
    const InitExchange exchange = Init(m_init, size.value(), alias.value());
    const InitReply& init = exchange.said;
    if (exchange.answered && init.kind == InitReply::Kind::kDone) {
        if (resumable) return Done();
        return Failed(0,
                      "INIT answered \"DONE\" after it was told to start afresh: what the "
                      "server installed may be an earlier upload of this album");
    }
    if (Stopped()) return Failed(kUploadStopped, "stopped");
    if (!exchange.answered) return Failed(0, "INIT: " + exchange.error);
    if (init.kind == InitReply::Kind::kFailed)
        return Failed(init.code, "INIT answered " + exchange.reply);
    if (init.offset < 0 || init.offset > size.value()) {
        return Failed(0, "INIT answered " + exchange.reply + ", an offset outside the package of " +
                             std::to_string(size.value()) + " bytes");
    }
    if (init.offset > 0 && !resumable) {
        return Failed(0, "INIT answered " + exchange.reply +
                             ": the server keeps part of an earlier upload of this album, "
                             "which is not this package, and did not start afresh");
    }

    m_result.resumeOffset = init.offset;
    // Recorded before the first byte goes out. Without the record a later run could not tell
    // that this publish was sent: after a lost END reply it would start afresh and install the
    // package a second time. So nothing goes out unless the record is on disk.
    const Status written = WriteSentRecord(m_recordPath, m_sent);
    if (!written.ok()) {
        return Failed(0, "the record of the package cannot be written, so nothing was sent: " +
                             written.error().message);
    }
    if (!Prepare(m_put, PutHeaderLines(Identity()))) return Failed(0, "PUT: " + m_put.LastError());
    m_put.m_nChunkSize = 4096;
    m_put.m_nResumeOffset = init.offset;
    // Whatever the server now holds is judged by END.
    (void)m_put.PutFile(m_options.m_strUrl, package.value());
    m_result.bytesSent = m_put.BytesSent();
    const std::string putError = m_put.LastError();
    if (Stopped()) return Failed(kUploadStopped, "stopped");

    if (!PauseUnlessStopped(m_settings.pauseBeforeEnd)) return Failed(kUploadStopped, "stopped");

    alias = CurrentAlias();
    if (!alias.ok()) return Failed(0, alias.error().message);
    const char* endBody = nullptr;
    if (Prepare(m_end,
                EndHeaderLines(Identity(), alias.value(), m_options.m_bPrivate, size.value()))) {
        endBody = m_end.Request(m_options.m_strUrl);
    }
    const bool protocolStatus = m_end.m_nStatusCode == kProtocolStatus;
    if (endBody && protocolStatus && m_end.m_nBodyLength == 2 &&
        std::memcmp(endBody, "OK", 2) == 0) {
        m_end.FreeBody();
        return Done();
    }
    if (Stopped()) return Failed(kUploadStopped, "stopped");
    if (!endBody) return Failed(0, "END: " + m_end.LastError());
    const std::string endText = ReplyText(endBody, m_end);
    std::string message = "END answered " + DescribedReply(m_end, endText);
    if (!putError.empty()) message += " after the PUT failed: " + putError;
    return Failed(protocolStatus ? ReadErrorCode(endText) : 0, message);
}

}  // namespace

UploadResult UploadGalleryThread(const UploadRunSettings& settings, IUploadObserver& observer,
                                 const std::atomic<bool>& stopRequested) {
    CUploadRun run(settings, observer, stopRequested);
    return run.Run();
}
