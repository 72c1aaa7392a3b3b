// Helpers of the website tests: raw packages, a copy of the staged site, lighttpd and HTTP
// requests.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"

/// Builds payload archive bytes entry by entry, hostile names included.
class CPackageBytes {
public:
    CPackageBytes& Folder(const std::string& archiveName);
    CPackageBytes& File(const std::string& archiveName, const std::string& data);
    /// A raw entry header with any size field, for truncated and broken packages.
    CPackageBytes& Raw(const std::string& bytes);
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// A small gallery package like the application's: index.html, galdata.js, p\ with pictures.
std::string SampleGalleryPackage(const std::string& marker, size_t pictureBytes = 1000);

/// The upload name token of an album name: hex of its UTF-16LE bytes.
std::string NameTokenOf(const std::string& albumName);

/// Hex of the bytes, two uppercase digits each.
std::string Hex(const std::string& bytes);

/// A copy of the staged site (cgi-bin, conf, htdocs without the Flash emulator) in a temporary
/// folder.
class CSiteCopy {
public:
    CSiteCopy();
    std::string Root() const { return m_folder.Path(); }
    std::string Photos() const { return m_folder / "site/htdocs/photos"; }
    std::string Site() const { return m_folder / "site"; }
    std::string Path(const std::string& relative) const { return m_folder / ("site/" + relative); }
    /// Every path below the temporary folder with its kind and size, to prove nothing else changed.
    std::map<std::string, std::string> Snapshot() const;

private:
    TempFolder m_folder;
};

/// A real lighttpd serving a site copy on 127.0.0.1; stopped when destroyed.
class CLighttpd {
public:
    explicit CLighttpd(const CSiteCopy& site);
    ~CLighttpd();
    CLighttpd(const CLighttpd&) = delete;
    CLighttpd& operator=(const CLighttpd&) = delete;
    std::string Url(const std::string& path) const;
    std::string CgiUrl() const { return Url("/cgi-bin/u.cgi"); }

private:
    std::string m_state;
    int m_port = 0;
};

struct HttpReply {
    long status = 0;
    std::string headers;
    std::string body;
    /// The value of the first header line `name` (case-insensitive), empty when absent.
    std::string Header(const std::string& name) const;
    /// Every Set-Cookie line's value.
    std::vector<std::string> SetCookies() const;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;
    std::optional<std::string> body;
    /// Ends the connection after this many body bytes were sent (a broken upload).
    std::optional<size_t> cutAfter;
    /// Runs once all bytes before the cut are sent, before the connection ends.
    std::function<void()> beforeCut;
    /// Runs once when this many body bytes are sent; the rest follows when it returns.
    std::optional<size_t> pauseAt;
    std::function<void()> onPause;
    /// Gives up after this many milliseconds (a client that stops waiting for the reply).
    std::optional<long> timeoutMs;
    std::string cookies;
    /// The local address the request comes from (such as "127.0.0.2"); the system's choice when
    /// empty.
    std::string sourceAddress;
};

/// Sends one request with libcurl (no redirect following); a transport failure gives status 0.
HttpReply Send(const HttpRequest& request);

/// A GET request without extra headers.
HttpReply Get(const std::string& url);

/// Holds the site lock of u.cgi (an exclusive flock on the configuration file) until destroyed.
class CHeldSiteLock {
public:
    explicit CHeldSiteLock(const std::string& configPath);
    ~CHeldSiteLock();
    CHeldSiteLock(const CHeldSiteLock&) = delete;
    CHeldSiteLock& operator=(const CHeldSiteLock&) = delete;
    void Release();

private:
    int m_fd = -1;
};

/// u.cgi run by hand as a web server would, with `variables` besides the usual CGI ones, in the
/// site's cgi-bin folder, `body` on its standard input.
class CCgiProcess {
public:
    CCgiProcess(const CSiteCopy& site, const std::map<std::string, std::string>& variables,
                const std::string& body = "");
    ~CCgiProcess();
    CCgiProcess(const CCgiProcess&) = delete;
    CCgiProcess& operator=(const CCgiProcess&) = delete;
    pid_t Pid() const { return m_pid; }
    /// Waits for the end; the whole output (header lines and body).
    std::string Finish();
    /// Ends the program with SIGKILL and waits for it.
    void Kill();

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_bodyPath;
};

/// How many processes run the program file `path` now.
int CountProcessesOf(const std::string& path);

/// Calls `ready` every few milliseconds until it gives true, for at most 20 seconds; false when
/// it never did.
bool WaitFor(const std::function<bool()>& ready);

/// The CGI variables of an upload request of the example account.
std::map<std::string, std::string> UploadVariables(
    const std::string& command, const std::string& album,
    const std::map<std::string, std::string>& extra = {});

/// The example account of the shipped site.
std::vector<std::string> AuthHeaders(const std::string& email = ALBAVISTA_EXAMPLE_EMAIL,
                                     const std::string& password = ALBAVISTA_EXAMPLE_PASSWORD);

/// The example account's e-mail, as a form field carries it ('@' as "%40").
std::string EncodedExampleEmail();

/// Logs in through the login form as a browser does; the session's cookies as one Cookie
/// header value ("" when refused). `reply` gets the whole reply when given.
std::string LoginCookies(const CLighttpd& server, const std::string& email,
                         const std::string& password, HttpReply* reply = nullptr);

/// The index page's removal of the gallery folder `dir` with the session `cookies`.
HttpReply RemoveGalleryAsBrowser(const CLighttpd& server, const std::string& dir,
                                 const std::string& cookies);
