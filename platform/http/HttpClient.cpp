// CHttpClient over libcurl: GET with the whole body, streamed PUT, 301 handling, retries.
#include "HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "CurlLibrary.h"
#include "HeaderBlock.h"
#include "HttpHeaderLines.h"
#include "HttpUrl.h"
#include "ProductClient.h"
#include "UniqueFd.h"

using http_detail::Curl;

namespace {

constexpr const char* kDefaultUserAgent = "Tessaray Client";
// Set as CURLOPT_UPLOAD_BUFFERSIZE, so one OnPutData call fills at most 256 KiB.
constexpr long kPutBufferSize = 256 * 1024;

// slist_free_all frees the whole chain, so the pointer to the head owns every node.
struct CurlListDeleter {
    void operator()(curl_slist* list) const { Curl().slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// slist_append returns the head of the list. Releasing before the reset stops the deleter from
// freeing the chain that `grown` still heads. If an append fails, `list` still owns what was built
// so far and frees it.
Result<CurlList> MakeCurlList(const std::vector<std::string>& entries) {
    CurlList list;
    for (const std::string& entry : entries) {
        curl_slist* grown = Curl().slist_append(list.get(), entry.c_str());
        if (!grown) return MakeError(ErrorCode::kInternal, "out of memory for header lines");
        (void)list.release();
        list.reset(grown);
    }
    return list;
}

// Lowercases byte by byte; it is used only to compare host names.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// What one transfer gathers from the server.
struct Reply {
    // The raw lines of the last reply block, each with its CR LF, as OnHeaderLine appended them.
    std::string headers;
    std::vector<char> body;
    bool gotStatusLine = false;
    // Set when the body would pass kMaxBodyLength; the write callback then returns 0 and the
    // transfer ends.
    bool bodyTooLong = false;
    // Set to false for PUT, whose reply body is accepted and dropped.
    bool keepBody = true;
};

// libcurl passes one header line per call, and size * count is its length.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* context) {
    Reply& reply = *static_cast<Reply*>(context);
    const size_t length = size * count;
    // An interim reply (100 Continue) is followed by the final one: keep only the last block.
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        reply.headers.clear();
        reply.gotStatusLine = true;
    }
    reply.headers.append(data, length);
    return length;
}

// Returning fewer bytes than offered makes libcurl end the transfer with an error. OpenRequest
// checks bodyTooLong before it looks at that error code.
size_t OnBodyData(char* data, size_t size, size_t count, void* context) {
    Reply& reply = *static_cast<Reply*>(context);
    const size_t length = size * count;
    if (!reply.keepBody) return length;
    // The check comes before the body grows, so a body exactly kMaxBodyLength long is kept.
    if (reply.body.size() + length > static_cast<size_t>(CHttpClient::kMaxBodyLength)) {
        reply.bodyTooLong = true;
        return 0;
    }
    reply.body.insert(reply.body.end(), data, data + length);
    return length;
}

/// Watches the caller's stop flag for the whole of one transfer: connecting, sending and waiting
/// for the reply. A flag raised during the transfer ends it at once. A flag that was already set
/// when the transfer began leaves it alone, since the first send of a request is always made.
struct StopWatch {
    const std::atomic<bool>* stop = nullptr;
    bool setAtStart = false;
    // Read after easy_perform to tell a stop apart from other failures.
    bool stopped = false;

    // Must run before every easy_perform, because the Session reuses one StopWatch for every
    // attempt.
    void Begin(const std::atomic<bool>* flag) {
        stop = flag;
        setAtStart = flag && flag->load();
        stopped = false;
    }
};

// A nonzero return aborts the transfer. A missing flag, a clear flag, or a flag already set at the
// start always returns 0.
int OnTransferInfo(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    StopWatch& watch = *static_cast<StopWatch*>(context);
    if (watch.setAtStart || !watch.stop || !watch.stop->load()) return 0;
    watch.stopped = true;
    return 1;  // libcurl ends the transfer with CURLE_ABORTED_BY_CALLBACK
}

/// The end of one request's overall time limit, when it has one.
class RequestTimeLimit {
public:
    // A limit of zero or less leaves `m_end` empty, so there is no overall limit and Passed always
    // returns false.
    explicit RequestTimeLimit(int64_t milliseconds) : m_nMilliseconds(milliseconds) {
        if (milliseconds > 0) m_end = Clock::now() + std::chrono::milliseconds(milliseconds);
    }
    /// True when the time is up. libcurl keeps time by a clock of its own and can end a transfer
    /// a millisecond or so before ours: the last few milliseconds count as spent.
    bool Passed() const { return m_end && Clock::now() + kSlack >= *m_end; }
    /// Gives the next transfer only what is left of the limit.
    void ApplyTo(CURL* curl) const {
        if (!m_end) return;
        // The value is clamped to at least 1 ms, because a CURLOPT_TIMEOUT_MS of 0 means no
        // timeout. For example, 0.4 ms left truncates to 0 and is sent as 1.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*m_end - Clock::now()).count();
        Curl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(left, 1)));
    }
    std::string Describe(const std::string& url) const {
        return url + ": no complete reply within " + std::to_string(m_nMilliseconds) + " ms";
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kSlack{20};
    // Kept only for the message in Describe.
    const int64_t m_nMilliseconds;
    std::optional<Clock::time_point> m_end;
};

/// The PUT body being streamed from the file. The file is read ahead in large blocks; libcurl is
/// handed the body from memory in pieces of the chunk size, as many whole pieces as its buffer
/// takes, with a progress report and a look at the stop flag for every piece.
struct PutBody {
    // The read-ahead buffer is this size, or chunkSize when a chunk is larger.
    static constexpr size_t kReadAhead = 1 << 20;

    int fd = -1;
    int64_t position = 0;  ///< file offset of the next read-ahead
    // The bytes to send: the file size minus the resume offset, or 0 when the offset is at or past
    // the end.
    int64_t total = 0;
    // Bytes handed to libcurl so far. The next bytes to send are `ahead` from aheadStart to
    // aheadEnd, then the file from `position` on.
    int64_t sent = 0;
    size_t chunkSize = 0;
    bool reportProgress = false;
    bool stopped = false;
    bool readFailed = false;
    const std::atomic<bool>* stop = nullptr;
    IHttpNotify* notify = nullptr;
    std::vector<char> ahead;
    size_t aheadStart = 0;
    size_t aheadEnd = 0;

    /// Makes at least `wanted` bytes (no more than the body has left) ready in `ahead`.
    bool Fill(size_t wanted) {
        if (aheadEnd - aheadStart >= wanted) return true;
        // Allocated on first use with room for at least one chunk. `wanted` never exceeds
        // chunkSize, so it always fits after compaction.
        if (ahead.empty()) ahead.resize(std::max(kReadAhead, chunkSize));
        // Moves the unsent bytes to the front, so the free space is one run at the end.
        std::memmove(ahead.data(), ahead.data() + aheadStart, aheadEnd - aheadStart);
        aheadEnd -= aheadStart;
        aheadStart = 0;
        // Bytes of the body not yet in memory. With total 3 MiB, 1 MiB sent and 0.5 MiB buffered,
        // 1.5 MiB is unread. Reads never pass the body's end, even when the file is longer.
        const int64_t unread = total - sent - static_cast<int64_t>(aheadEnd);
        const size_t toRead = static_cast<size_t>(
            std::min<int64_t>(unread, static_cast<int64_t>(ahead.size() - aheadEnd)));
        for (size_t got = 0; got < toRead;) {
            const ssize_t read = ::pread(fd, ahead.data() + aheadEnd, toRead - got, position);
            if (read < 0 && errno == EINTR) continue;
            // End of file or an error stops reading; the caller sees the shortfall through the
            // return value.
            if (read <= 0) break;
            got += static_cast<size_t>(read);
            aheadEnd += static_cast<size_t>(read);
            position += read;
        }
        // False when the file gave fewer bytes than `wanted`, for example because it shrank after
        // fstat.
        return aheadEnd >= wanted;
    }
};

// With a 64 KiB chunk and 256 KiB of room, four pieces go in one call. With 16 KiB of room, the
// first piece is cut to 16 KiB, and the next full piece is left for the following call.
size_t OnPutData(char* buffer, size_t size, size_t count, void* context) {
    PutBody& body = *static_cast<PutBody*>(context);
    const size_t room = size * count;
    size_t given = 0;
    while (body.sent < body.total) {
        if (body.stop && body.stop->load()) {
            body.stopped = true;
            break;
        }
        const size_t left = static_cast<size_t>(
            std::min<int64_t>(body.total - body.sent, static_cast<int64_t>(body.chunkSize)));
        // Whole pieces only, but never nothing: a buffer smaller than a piece takes what fits.
        const size_t piece = given == 0 ? std::min(left, room) : left;
        // The next whole piece does not fit, so it waits for the next call.
        if (given + piece > room) break;
        if (!body.Fill(piece)) {
            body.readFailed = true;
            break;
        }
        std::memcpy(buffer + given, body.ahead.data() + body.aheadStart, piece);
        body.aheadStart += piece;
        given += piece;
        body.sent += static_cast<int64_t>(piece);
        // Sent as a percentage from 0 to 100. `total` is above zero here, because the loop runs
        // only while sent < total.
        if (body.notify && body.reportProgress)
            body.notify->OnHttpProgress(static_cast<int>(body.sent * 100 / body.total));
    }
    // The abort is returned only when nothing was copied, so bytes already given still go out, and
    // a later call aborts if the condition holds again. When `sent` reaches `total`, the 0
    // returned tells libcurl the body is complete.
    if (given == 0 && (body.stopped || body.readFailed)) return CURL_READFUNC_ABORT;
    return given;
}

}  // namespace

// Heap-allocated and kept at one address, because the options set in SetCommonOptions point at its
// `reply`, `error` and `stopWatch` for the whole transfer.
struct CHttpClient::Session {
    CURL* curl = nullptr;
    // libcurl writes its detailed message here; it is cleared before each transfer so an old
    // message is never reported.
    char error[CURL_ERROR_SIZE] = {};
    Reply reply;
    StopWatch stopWatch;
};

void CHttpClient::SessionDeleter::operator()(Session* session) const {
    if (session->curl) Curl().easy_cleanup(session->curl);
    delete session;
}

CHttpClient::CHttpClient() : CHttpClient(kDefaultUserAgent) {}

CHttpClient::CHttpClient(std::string userAgent) : m_strUserAgent(std::move(userAgent)) {}

CHttpClient::~CHttpClient() = default;

// Always returns false, so callers can return Fail(...) directly.
bool CHttpClient::Fail(std::string message) {
    m_strLastError = std::move(message);
    return false;
}

// The key is shown through the product text table when one is set; otherwise the key itself is
// shown.
void CHttpClient::Notify(const std::string& key) const {
    if (!m_hNotifyWnd) return;
    m_hNotifyWnd->OnHttpStatus(g_pProductClient ? g_pProductClient->GetText(key) : key);
}

// Checks the URL and loads libcurl before making the handle. The handle is created once and kept,
// so a later Open only checks the URL again. A URL whose scheme name is "nonsupported" is refused.
bool CHttpClient::Open() {
    m_strLastError.clear();
    Result<HttpUrl> url = HttpUrl::Parse(m_strRequestUrl);
    if (!url.ok()) return Fail(url.error().message);
    if (url.value().SchemeName() == "nonsupported")
        return Fail("\"" + m_strRequestUrl + "\" is not an http or https URL");
    std::string unavailable;
    if (!http_detail::LoadCurl(unavailable)) return Fail(unavailable);
    if (!m_hSession) {
        std::unique_ptr<Session, SessionDeleter> session(new Session);
        session->curl = Curl().easy_init();
        if (!session->curl) return Fail("the HTTP session cannot be opened");
        m_hSession = std::move(session);
    }
    return true;
}

// Lines are only stored here. ToHttpLayerHeaders checks them at each request, so a bad line fails
// the request, not this call.
bool CHttpClient::AddHeader(const std::string& line) {
    m_listHeaders.push_back(line);
    return true;
}

namespace {

/// Sets what every request of the client shares.
void SetCommonOptions(CURL* curl, const std::string& url, const std::string& userAgent,
                      curl_slist* headers, Reply& reply, char* error, StopWatch& stopWatch) {
    // easy_reset clears everything the previous request set, so every option a request needs,
    // callbacks included, is set again. Redirects are not followed by libcurl; OpenRequest handles
    // 301 itself.
    Curl().easy_reset(curl);
    Curl().easy_setopt(curl, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    Curl().easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    Curl().easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl then uses no signals for its timeouts.
    Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, CHttpClient::kConnectTimeoutSeconds);
    // A transfer moving less than 1 byte per second for kStallTimeoutSeconds is ended.
    Curl().easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, CHttpClient::kStallTimeoutSeconds);
    Curl().easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    Curl().easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBodyData);
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // libcurl calls this at least once a second, also while it waits for a reply.
    Curl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    Curl().easy_setopt(curl, CURLOPT_XFERINFODATA, &stopWatch);
}

// libcurl's buffer text is preferred when it is not empty; otherwise the generic text for the code
// is used.
std::string Described(CURLcode code, const char* error, const std::string& url) {
    return url + ": " + (error && *error ? error : Curl().easy_strerror(code));
}

}  // namespace

// Sends the request, retrying a failed send and following 301 replies with the same verb. On
// success the body is in m_pBody and the status is in m_nStatusCode.
bool CHttpClient::OpenRequest(const std::string& url, const std::string& verb) {
    m_strLastError.clear();
    m_strRequestUrl = url;
    m_nStatusCode = 0;
    if (!m_hSession) return Fail("the HTTP session is not open");
    // Converted once and reused for every attempt and redirect.
    Result<std::vector<std::string>> entries = ToHttpLayerHeaders(m_listHeaders);
    if (!entries.ok()) return Fail(entries.error().message);
    Result<CurlList> lines = MakeCurlList(entries.value());
    if (!lines.ok()) return Fail(lines.error().message);
    // Once cleared, it is never set again, even by a later redirect back to the first host.
    bool carryLines = true;
    Session& session = *m_hSession;
    // One limit covers every attempt and every redirect of this call.
    const RequestTimeLimit limit(m_nTimeLimitMilliseconds);

    for (int redirects = 0;; ++redirects) {
        Result<HttpUrl> parts = HttpUrl::Parse(m_strRequestUrl);
        if (!parts.ok()) return Fail(parts.error().message);
        // Port 443 counts as secure whatever the scheme, so a URL with port 443 is requested as
        // https.
        const bool secure = parts.value().port == "443" || parts.value().scheme == "https";
        const std::string target = parts.value().WithScheme(secure ? "https" : "http");
        if (limit.Passed()) return Fail(limit.Describe(target));

        CURLcode code = CURLE_OK;
        // kSendAttempts counts every send, the first one included.
        for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
            // The first send is always made; a retry only while nobody asked to stop and there
            // is time left.
            if (attempt > 0 && (StopRequested() || limit.Passed())) break;
            // Each attempt starts from an empty Reply, so headers or body from a broken attempt
            // never mix with the next.
            session.reply = Reply{};
            session.error[0] = '\0';
            session.stopWatch.Begin(m_pbStop);
            SetCommonOptions(session.curl, target, m_strUserAgent,
                             carryLines ? lines.value().get() : nullptr, session.reply,
                             session.error, session.stopWatch);
            // Applied after SetCommonOptions, whose easy_reset would otherwise clear the timeout.
            limit.ApplyTo(session.curl);
            if (verb == "GET") {
                Curl().easy_setopt(session.curl, CURLOPT_HTTPGET, 1L);
            } else {
                // Any verb other than GET is sent as written. HEAD also sets NOBODY, so libcurl
                // does not wait for a body.
                Curl().easy_setopt(session.curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
                if (verb == "HEAD") Curl().easy_setopt(session.curl, CURLOPT_NOBODY, 1L);
            }
            code = Curl().easy_perform(session.curl);
            // A reply that began and then broke off is not sent again.
            if (code == CURLE_OK || session.reply.gotStatusLine) break;
        }
        // A stop is reported before any other outcome.
        if (session.stopWatch.stopped) return Fail(target + ": stopped");
        if (session.reply.bodyTooLong) {
            return Fail(target + ": the reply is longer than " + std::to_string(kMaxBodyLength) +
                        " bytes");
        }
        if (code != CURLE_OK) {
            if (limit.Passed()) return Fail(limit.Describe(target));
            return Fail(Described(code, session.error, target));
        }

        // Any status other than 301, error statuses included, returns true here; callers read
        // m_nStatusCode.
        if (QueryStatusCode() != 301) {
            m_pBody = std::move(session.reply.body);
            // The NUL lets Request hand the body out as a C string; m_nBodyLength leaves the NUL
            // out.
            m_pBody.push_back('\0');
            m_nBodyLength = static_cast<int32_t>(m_pBody.size() - 1);
            return true;
        }
        // `redirects` counts the 301 replies already followed, so kMaxRedirects of them are
        // followed and the next one fails.
        if (redirects == kMaxRedirects)
            return Fail(target + ": more than " + std::to_string(kMaxRedirects) + " redirects");
        CHeaderBlock block;
        block.SetText(session.reply.headers);
        const std::string location = block.GetValue("Location");
        // A Location that HttpUrl::Parse rejects ends the request.
        Result<HttpUrl> next = HttpUrl::Parse(location);
        if (!next.ok())
            return Fail(target + ": redirect to \"" + location + "\" which is not an absolute URL");
        // The extra lines may carry credentials: they go only to the same host and never from a
        // secure request to a plain one.
        const bool nextSecure = next.value().port == "443" || next.value().scheme == "https";
        if (Lower(next.value().host) != Lower(parts.value().host) || (secure && !nextSecure))
            carryLines = false;
        // The next round parses this URL and chooses its scheme again.
        m_strRequestUrl = location;
    }
}

// Returns a pointer into m_pBody that stays valid until the next request or FreeBody. On failure
// it returns null and m_strLastError is set. "Receiving" and "Received" are both sent after the
// whole transfer has finished.
const char* CHttpClient::Request(const std::string& url) {
    if (url.empty()) {
        Fail("no URL to request");
        return nullptr;
    }
    Notify("Connecting");
    if (!OpenRequest(url, "GET")) return nullptr;
    Notify("Receiving");
    Notify("Received");
    return m_pBody.data();
}

// Streams the file from m_nResumeOffset to its end as one PUT with a known length. It makes no
// retries and follows no redirects.
bool CHttpClient::PutFile(const std::string& url, const std::string& path) {
    m_strLastError.clear();
    m_nStatusCode = 0;
    m_nBytesSent = 0;
    if (!m_hSession) return Fail("the HTTP session is not open");
    Result<HttpUrl> parts = HttpUrl::Parse(url);
    if (!parts.ok()) return Fail(parts.error().message);
    // Every scheme except http is sent as https.
    const std::string target =
        parts.value().WithScheme(parts.value().scheme == "http" ? "http" : "https");
    Result<std::vector<std::string>> entries = ToHttpLayerHeaders(m_listHeaders);
    if (!entries.ok()) return Fail(entries.error().message);
    // libcurl would otherwise ask for "100 Continue" before a large body.
    entries.value().push_back("Expect:");
    Result<CurlList> lines = MakeCurlList(entries.value());
    if (!lines.ok()) return Fail(lines.error().message);

    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    std::string unreadable;
    if (!file || ::fstat(file.get(), &st) != 0) {
        unreadable = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        unreadable = "not a regular file";
    }
    if (!unreadable.empty()) {
        // The window is told the transfer is done, even though nothing was sent.
        if (m_hNotifyWnd) m_hNotifyWnd->OnHttpDone();
        return Fail(path + ": cannot be read for sending: " + unreadable);
    }
    const int64_t size = st.st_size;
    // A negative offset counts as 0. An offset at or past the end sends an empty body with no
    // progress reports.
    const int64_t start = m_nResumeOffset > 0 ? m_nResumeOffset : 0;

    Session& session = *m_hSession;
    session.reply = Reply{};
    session.reply.keepBody = false;
    session.error[0] = '\0';
    PutBody body;
    body.fd = file.get();
    body.position = start;
    body.total = start < size ? size - start : 0;
    // A chunk size of 0 or less becomes 1, so each piece has at least one byte.
    body.chunkSize = static_cast<size_t>(std::max<int32_t>(m_nChunkSize, 1));
    body.reportProgress = start < size;
    body.stop = m_pbStop;
    body.notify = m_hNotifyWnd;

    session.stopWatch.Begin(m_pbStop);
    SetCommonOptions(session.curl, target, m_strUserAgent, lines.value().get(), session.reply,
                     session.error, session.stopWatch);
    const RequestTimeLimit limit(m_nTimeLimitMilliseconds);
    limit.ApplyTo(session.curl);
    Curl().easy_setopt(session.curl, CURLOPT_UPLOAD, 1L);
    // The declared length is what remains after the offset, so the server is told `total` bytes.
    Curl().easy_setopt(session.curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.total));
    Curl().easy_setopt(session.curl, CURLOPT_READFUNCTION, OnPutData);
    Curl().easy_setopt(session.curl, CURLOPT_READDATA, &body);
    // Many chunks go out in one write to the connection.
    Curl().easy_setopt(session.curl, CURLOPT_UPLOAD_BUFFERSIZE, kPutBufferSize);
    const CURLcode code = Curl().easy_perform(session.curl);
    // Recorded before the outcome is judged, so it is also set on failure.
    m_nBytesSent = body.sent;
    // The status is read even when the transfer failed; it is 0 when no reply arrived.
    QueryStatusCode();
    if (m_hNotifyWnd) m_hNotifyWnd->OnHttpDone();

    // A stop is checked first, then a read failure, then libcurl's code.
    if (body.stopped || session.stopWatch.stopped)
        return Fail(target + ": stopped after " + std::to_string(body.sent) + " bytes");
    if (body.readFailed)
        return Fail(path + ": read failed after " + std::to_string(body.sent) + " bytes");
    if (code != CURLE_OK) {
        if (limit.Passed()) return Fail(limit.Describe(target));
        return Fail(Described(code, session.error, target));
    }
    // A success code alone does not prove every byte was handed over, so this is checked last.
    if (body.sent != body.total) return Fail(target + ": the body was not sent whole");
    return true;
}

// Also updates m_nStatusCode; the value is 0 with no session or when libcurl cannot report a
// status.
int32_t CHttpClient::QueryStatusCode() {
    long code = 0;
    if (!m_hSession ||
        Curl().easy_getinfo(m_hSession->curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        code = 0;
    m_nStatusCode = static_cast<int32_t>(code);
    return m_nStatusCode;
}

// Answers from the state of the last transfer. kStatusCode gives empty text, not "0", when no
// status arrived.
std::string CHttpClient::QueryHeader(HttpQuery what) const {
    if (!m_hSession) return {};
    switch (what) {
        case HttpQuery::kRawHeadersCrLf:
            return m_hSession->reply.headers;
        case HttpQuery::kStatusCode: {
            long code = 0;
            if (Curl().easy_getinfo(m_hSession->curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK ||
                code == 0)
                return {};
            return std::to_string(code);
        }
        case HttpQuery::kContentType: {
            const char* type = nullptr;
            if (Curl().easy_getinfo(m_hSession->curl, CURLINFO_CONTENT_TYPE, &type) != CURLE_OK ||
                !type)
                return {};
            // Copied into the returned string, so the caller does not keep libcurl's pointer.
            return type;
        }
    }
    return {};
}

// Parses the current request URL, which after redirects is the last Location followed. An
// unparsable URL or an index outside 0 to 3 gives empty text.
std::string CHttpClient::GetUrlPart(int part) const {
    Result<HttpUrl> url = HttpUrl::Parse(m_strRequestUrl);
    if (!url.ok()) return {};
    switch (part) {
        case 0:
            return url.value().SchemeName();
        case 1:
            return url.value().host;
        case 2:
            return url.value().object;
        case 3:
            return url.value().port;
        default:
            return {};
    }
}

// shrink_to_fit asks to give the memory back as well. The pointer returned by Request must not be
// used after this.
void CHttpClient::FreeBody() {
    m_pBody.clear();
    m_pBody.shrink_to_fit();
    m_nBodyLength = 0;
}
