// The product's HTTP client: one object per request, owned by the thread that makes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IHttpNotify.h"

/// What QueryHeader can report about the current response.
enum class HttpQuery {
    kRawHeadersCrLf,  ///< the status line and every header line, each ending in CR LF
    kStatusCode,      ///< the status code in decimal
    kContentType,     ///< the value of the Content-Type header, such as "text/html; charset=utf-8"
};

/// A GET that returns the whole body, or a PUT that streams a file from a resume offset, with
/// extra header lines. Follows 301 redirects of a GET itself (at most kMaxRedirects in a row, and
/// the extra lines never go to another host or from https to plain http), retries a send that
/// fails while the stop flag is clear, and reports to an optional notify window. Certificates of
/// https servers are verified. Connecting gives up after kConnectTimeoutSeconds and a transfer
/// that moves no byte for kStallTimeoutSeconds is broken off, so no request hangs for ever. A
/// server that trickles its reply slowly enough to pass the stall check is held to
/// m_nTimeLimitMilliseconds, when set: the whole request, retries and redirects included, fails
/// once that time has passed.
///
/// The stop flag is watched throughout a request, also while connecting and while waiting for the
/// reply: raised during a request, it ends the request within about a second and the request
/// fails. A flag that is already set when a request begins lets its first send run to its end
/// (the first send is always made) and only prevents retries; a PUT then sends no body.
///
/// Calling order for a GET: set m_hNotifyWnd, m_pbStop and m_strRequestUrl; AddHeader for each
/// line; Open; Request; use the body; FreeBody. For a PUT set m_nChunkSize and m_nResumeOffset
/// and call PutFile instead of Request.
class CHttpClient {
public:
    static constexpr int kMaxRedirects = 10;
    static constexpr int kSendAttempts = 11;
    static constexpr long kConnectTimeoutSeconds = 30;
    static constexpr long kStallTimeoutSeconds = 60;
    /// Bodies longer than this are refused: the replies the product reads are a few bytes.
    static constexpr int32_t kMaxBodyLength = 16 * 1024 * 1024;

    /// User agent "Tessaray Client".
    CHttpClient();
    explicit CHttpClient(std::string userAgent);
    ~CHttpClient();
    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;

    /// Checks m_strRequestUrl (an absolute http or https URL) and opens the session.
    [[nodiscard]] bool Open();
    /// Appends one complete header line ("Name: value" + CR LF); always true. Lines are checked
    /// when a request is made.
    bool AddHeader(const std::string& line);
    /// GET of `url`, reading the whole body. The body of any status but 301 is returned,
    /// followed by one zero byte; none when the request fails, the body breaks off or is longer
    /// than kMaxBodyLength. Valid until FreeBody, the next request or destruction.
    [[nodiscard]] const char* Request(const std::string& url);
    /// PUT of the file from m_nResumeOffset (0 when negative) to its end as one body of declared
    /// length, never chunked, handed to the HTTP layer in pieces of m_nChunkSize bytes with a
    /// progress report after each (many pieces go out in one network write). The reply is read and kept
    /// (status code, headers) but not judged. True only when the whole body went out and a reply
    /// came back; a missing file, a stop request or a failed write give false.
    [[nodiscard]] bool PutFile(const std::string& url, const std::string& path);
    /// Makes the request with `verb` (no body), following 301 redirects; the reply body is kept.
    [[nodiscard]] bool OpenRequest(const std::string& url, const std::string& verb);
    /// The status code of the current response into m_nStatusCode; 0 when there is none.
    int32_t QueryStatusCode();
    /// Information about the current response; empty when unavailable.
    std::string QueryHeader(HttpQuery what) const;
    /// Part of m_strRequestUrl: 0 the scheme ("http", "https" or "nonsupported"), 1 the host,
    /// 2 the object (path and query), 3 the port in decimal. Empty when the URL does not parse.
    std::string GetUrlPart(int part) const;
    /// Releases the body; m_nBodyLength becomes 0.
    void FreeBody();
    /// Why the last operation failed, naming the URL or file ("" after a success).
    const std::string& LastError() const { return m_strLastError; }
    /// Bytes of the last PUT body that went out.
    int64_t BytesSent() const { return m_nBytesSent; }

    std::string m_strRequestUrl;
    int64_t m_nResumeOffset = 0;
    /// The notify window; none means no messages.
    IHttpNotify* m_hNotifyWnd = nullptr;
    int32_t m_nChunkSize = 2048;
    std::string m_strUserAgent;
    int32_t m_nStatusCode = 0;
    /// The caller's stop flag; it must outlive the client. None counts as clear.
    const std::atomic<bool>* m_pbStop = nullptr;
    int32_t m_nBodyLength = 0;
    /// The longest one request (Request, OpenRequest or PutFile) may take from its start to its
    /// end, retries and redirects included; 0 for no overall limit.
    int64_t m_nTimeLimitMilliseconds = 0;
    /// The HTTP layer's session (one libcurl handle stands for session, connection and request).
    struct Session;
    struct SessionDeleter {
        void operator()(Session* session) const;
    };
    std::unique_ptr<Session, SessionDeleter> m_hSession;
    std::vector<std::string> m_listHeaders;
    std::vector<char> m_pBody;

private:
    bool StopRequested() const { return m_pbStop && m_pbStop->load(); }
    void Notify(const std::string& key) const;
    bool Fail(std::string message);

    std::string m_strLastError;
    int64_t m_nBytesSent = 0;
};
