// Test helpers: package bytes, site copies, lighttpd through the shared starter, libcurl requests.
#include "WebsiteTestSupport.h"

#include "FileUtils.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Encodes value as four bytes, least significant first, the form of every length field in a
// package entry. For example, 5 gives 05 00 00 00 and 0x01020304 gives 04 03 02 01.
std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Runs command through the shell and returns everything it printed on standard output, read in
// 256-byte chunks until fread gives 0. If the shell cannot start, or pclose reports a nonzero
// status, it throws runtime_error, and the message carries the output collected so far.
std::string RunAndRead(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buffer[256];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    if (::pclose(pipe) != 0) throw std::runtime_error(command + " failed: " + output);
    return output;
}

// The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
// Header-name matching uses this to ignore case.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Appends a folder entry: the 4-byte name length, the name, then a size field of all ones with no
// data after it. For "p\\" (two characters) that is 02 00 00 00 'p' '\\' FF FF FF FF, ten bytes.
// Each method returns *this, so calls chain.
CPackageBytes& CPackageBytes::Folder(const std::string& archiveName) {
    m_bytes += Le32(static_cast<uint32_t>(archiveName.size())) + archiveName + Le32(0xFFFFFFFFu);
    return *this;
}

// Appends a file entry: name length, name, data length, data, with each length in four
// little-endian bytes. For example, "a" with data "xyz" gives 01 00 00 00 61 03 00 00 00 78 79 7A,
// twelve bytes.
CPackageBytes& CPackageBytes::File(const std::string& archiveName, const std::string& data) {
    m_bytes += Le32(static_cast<uint32_t>(archiveName.size())) + archiveName +
               Le32(static_cast<uint32_t>(data.size())) + data;
    return *this;
}

// Appends the bytes unchanged, so a test can write a header whose size field disagrees with what
// follows.
CPackageBytes& CPackageBytes::Raw(const std::string& bytes) {
    m_bytes += bytes;
    return *this;
}

std::string SampleGalleryPackage(const std::string& marker, size_t pictureBytes) {
    CPackageBytes package;
    package.File("index.html", "<html>" + marker + "</html>")
        .File("galdata.js", "var gallery = '" + marker + "';");
    package.Folder("p\\").Folder("w\\").Folder("f\\").Folder("a\\");
    // Produces p\00.jpg, p\01.jpg and p\02.jpg, filled with 'a', 'b' and 'c'.
    for (int i = 0; i < 3; ++i) {
        std::string picture(pictureBytes, static_cast<char>('a' + i));
        // Overwrites the start of each picture with the marker, truncated when it is longer than
        // the picture, so the size stays pictureBytes. For example, marker "M1" with pictureBytes
        // 5 and i = 1 gives "M1bbb". When pictureBytes is 0 the picture stays empty.
        picture.replace(0, std::min(marker.size(), picture.size()),
                        marker.substr(0, picture.size()));
        package.File("p\\0" + std::to_string(i) + ".jpg", picture);
    }
    package.File("a\\script.js", "// " + marker);
    return package.Bytes();
}

// Passes the byte count explicitly, so embedded NUL bytes are encoded too, such as the zero high
// bytes from NameTokenOf.
std::string Hex(const std::string& bytes) {
    return HexEncode(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// Follows each byte with a zero byte, which is the UTF-16LE form of ASCII text. For example, "Ab"
// becomes 41 00 62 00 and yields "41006200".
std::string NameTokenOf(const std::string& albumName) {
    std::string utf16;
    for (const char c : albumName) {  // the tests' album names are ASCII
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    return Hex(utf16);
}

// Mirrors the staged website tree into site/ below the temporary folder. Directories are created
// explicitly, so empty folders are copied too.
CSiteCopy::CSiteCopy() {
    const fs::path staged = fs::path(ALBAVISTA_PROGRAM_DIR) / "website";
    const fs::path site = m_folder / "site";
    for (const auto& entry : fs::recursive_directory_iterator(staged)) {
        const fs::path relative = fs::relative(entry.path(), staged);
        // rfind(..., 0) == 0 is a prefix test. The iterator still descends into htdocs/ruffle, so
        // the folder and each entry below it are skipped one by one.
        if (relative.begin()->string() == "htdocs" &&
            relative.string().rfind("htdocs/ruffle", 0) == 0)
            continue;
        if (entry.is_directory()) {
            fs::create_directories(site / relative);
        } else {
            fs::create_directories((site / relative).parent_path());
            fs::copy_file(entry.path(), site / relative);
        }
    }
    // Folders keep their shipped modes (conf/sessions is private).
    for (const auto& entry : fs::recursive_directory_iterator(staged)) {
        // This second pass runs only after all files are copied. A folder whose shipped mode lacks
        // write permission has therefore already received its contents. The exists check passes
        // over the skipped ruffle folders.
        const fs::path copy = site / fs::relative(entry.path(), staged);
        if (entry.is_directory() && fs::exists(copy))
            fs::permissions(copy, entry.status().permissions());
    }
    // Sets u.cgi to rwxr-xr-x whatever the staged mode was, so it can be spawned directly by
    // CCgiProcess.
    fs::permissions(site / "cgi-bin/u.cgi", fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
}

// Maps every path under Root to "mode size" from lstat, so a symlink is recorded as itself rather
// than its target. This includes the lighttpd state and any CGI body files. Two snapshots differ
// only when an entry was added, removed, changed kind or mode, or changed size. An edit that keeps
// the size is not seen.
std::map<std::string, std::string> CSiteCopy::Snapshot() const {
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        snapshot[entry.path().string()] =
            std::to_string(st.st_mode) + " " + std::to_string(st.st_size);
    }
    return snapshot;
}

// Paths are single-quoted for the shell. The script's start command prints the port, and stoi
// parses its leading integer, throwing when the output does not begin with a number. The same
// m_state is handed to stop later.
CLighttpd::CLighttpd(const CSiteCopy& site) : m_state(site.Root() + "/lighttpd") {
    const std::string script =
        std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    m_port = std::stoi(
        RunAndRead("bash '" + script + "' start '" + site.Site() + "' '" + m_state + "'"));
}

// Failures of stop are swallowed, because an exception leaving a destructor would terminate the
// test program.
CLighttpd::~CLighttpd() {
    const std::string script =
        std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    try {
        RunAndRead("bash '" + script + "' stop '" + m_state + "'");
    } catch (...) {
    }
}

std::string CLighttpd::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// Walks the collected header text line by line, dropping a trailing CR. It matches "name:" as a
// case-insensitive prefix and skips spaces after the colon. For example, "Content-Type:
// text/html\r" asked for as "content-type" gives "text/html", and "X:" gives "". The first match
// in all collected header blocks wins.
std::string HttpReply::Header(const std::string& name) const {
    const std::string wanted = Lower(name) + ":";
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Lower(line).rfind(wanted, 0) == 0) {
            const size_t value = line.find_first_not_of(' ', wanted.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        start = end + 1;
    }
    return {};
}

// The prefix includes exactly one space, and substr(12) drops those twelve characters. For
// example, "Set-Cookie: a=1; Path=/" gives "a=1; Path=/".
std::vector<std::string> HttpReply::SetCookies() const {
    std::vector<std::string> cookies;
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Lower(line).rfind("set-cookie: ", 0) == 0) cookies.push_back(line.substr(12));
        start = end + 1;
    }
    return cookies;
}

namespace {

// position counts bytes handed to libcurl, and limit is where sending stops. cut chooses between
// aborting and ending normally at limit. The pointers refer into the HttpRequest and Send's stack,
// which outlive curl_easy_perform.
struct UploadState {
    const std::string* body = nullptr;
    size_t position = 0;
    size_t limit = 0;
    bool cut = false;
    const std::function<void()>* beforeCut = nullptr;
    std::optional<size_t> pauseAt;
    const std::function<void()>* onPause = nullptr;
};

// Example: a 100-byte body with pauseAt 40 and cutAfter 70, while libcurl asks for 64 bytes per
// call. The first call sends min(64, 70, 40) = 40 bytes. The next call sees position 40, runs
// onPause once, clears pauseAt and sends 30. The third call sees 70 ≥ limit, runs beforeCut and
// aborts. Without a cut it would return 0, which ends the upload normally.
size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
    auto* state = static_cast<UploadState*>(user);
    if (state->pauseAt && state->position >= *state->pauseAt) {
        state->pauseAt.reset();
        if (state->onPause && *state->onPause) (*state->onPause)();
    }
    if (state->position >= state->limit) {
        if (!state->cut) return 0;
        if (state->beforeCut && *state->beforeCut) (*state->beforeCut)();
        return CURL_READFUNC_ABORT;
    }
    size_t room = state->limit - state->position;
    // Capping at pauseAt keeps a read from crossing the pause point, so onPause runs exactly when
    // that many bytes were handed over.
    if (state->pauseAt && *state->pauseAt > state->position)
        room = std::min(room, *state->pauseAt - state->position);
    const size_t take = std::min(size * count, room);
    std::memcpy(buffer, state->body->data() + state->position, take);
    state->position += take;
    return take;
}

// Returning the full count tells libcurl every byte was taken. Body and headers both append
// through this.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpReply Send(const HttpRequest& request) {
    // The function-local static initialises libcurl once per process, on the first call.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    HttpReply reply;
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers)
        headers = curl_slist_append(headers, line.c_str());
    // An empty "Expect:" removes the header libcurl adds to uploads, so the body goes out without
    // waiting for a 100 Continue reply.
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, curl_slist_free_all);
    UploadState upload;
    curl_easy_setopt(curl.get(), CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
    if (request.timeoutMs) {
        curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, *request.timeoutMs);
    } else {
        curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
    }
    // "*" makes libcurl ignore any proxy named in environment variables.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reply.headers);
    if (!request.cookies.empty())
        curl_easy_setopt(curl.get(), CURLOPT_COOKIE, request.cookies.c_str());
    if (!request.sourceAddress.empty())
        curl_easy_setopt(curl.get(), CURLOPT_INTERFACE, ("host!" + request.sourceAddress).c_str());
    if (request.body) {
        upload.body = &*request.body;
        // For example, a 100-byte body with cutAfter 250 gives limit 100 and cut true. All 100
        // bytes go out, then the transfer aborts instead of finishing.
        upload.limit = request.cutAfter ? std::min(*request.cutAfter, request.body->size())
                                        : request.body->size();
        upload.cut = request.cutAfter.has_value();
        upload.beforeCut = &request.beforeCut;
        upload.pauseAt = request.pauseAt;
        upload.onPause = &request.onPause;
        // CURLOPT_UPLOAD alone would send PUT. CUSTOMREQUEST below replaces the method name, so a
        // body can ride on POST. INFILESIZE is always the full body size, even with a cut, so the
        // server is told more bytes than arrive.
        curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, ReadBody);
        curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.body->size()));
    }
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // status stays 0 on any transport failure, including an abort or timeout. headers and body
    // keep whatever had arrived.
    if (curl_easy_perform(curl.get()) == CURLE_OK) {
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    }
    return reply;
}

// Uses the HttpRequest defaults: GET, no extra headers, and the 60-second timeout.
HttpReply Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return Send(request);
}

// Both values travel as hex, and the password gets a leading "P". For example, email "a@b" gives
// "X-AuthEmail: 614062".
std::vector<std::string> AuthHeaders(const std::string& email, const std::string& password) {
    return {"X-AuthEmail: " + Hex(email), "X-AuthPassword: P" + Hex(password)};
}

// O_CLOEXEC keeps spawned children from inheriting the descriptor. LOCK_EX blocks until no other
// holder has the lock.
CHeldSiteLock::CHeldSiteLock(const std::string& configPath)
    : m_fd(::open(configPath.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0)
        throw std::runtime_error(configPath + ": cannot lock");
}

CHeldSiteLock::~CHeldSiteLock() {
    Release();
}

// Closing the descriptor drops the flock. Setting m_fd to -1 makes later calls and the destructor
// do nothing.
void CHeldSiteLock::Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

CCgiProcess::CCgiProcess(const CSiteCopy& site, const std::map<std::string, std::string>& variables,
                         const std::string& body) {
    // The process id plus a per-process counter gives each object its own body file.
    static int serial = 0;
    m_bodyPath =
        site.Root() + "/cgi-body-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    // The body is always written to a file, even when empty, because it is opened as u.cgi's
    // standard input.
    WriteWholeFile(m_bodyPath, body);
    std::map<std::string, std::string> all = {{"GATEWAY_INTERFACE", "CGI/1.1"},
                                              {"SERVER_PROTOCOL", "HTTP/1.1"},
                                              {"REQUEST_METHOD", "GET"},
                                              {"PATH", "/usr/bin:/bin"}};
    if (!body.empty()) all["CONTENT_LENGTH"] = std::to_string(body.size());
    // Caller variables override the defaults; for example, REQUEST_METHOD=POST replaces GET. The
    // map also sorts the environment by name.
    for (const auto& [name, value] : variables) all[name] = value;
    std::vector<std::string> strings;
    for (const auto& [name, value] : all) strings.push_back(name + "=" + value);
    std::vector<char*> environment;
    // These pointers refer into strings, which must stay alive until posix_spawn returns.
    for (std::string& text : strings) environment.push_back(text.data());
    environment.push_back(nullptr);
    const std::string program = site.Path("cgi-bin/u.cgi");
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    int pipeFds[2];
    // dup2 in the child clears close-on-exec on the new standard output. The original pipe ends
    // close at exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, m_bodyPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, site.Path("cgi-bin").c_str());
    const int spawned =
        ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    m_output = pipeFds[0];
    if (spawned != 0) throw std::runtime_error("cannot start u.cgi");
}

CCgiProcess::~CCgiProcess() {
    if (m_pid > 0) Kill();
    if (m_output >= 0) ::close(m_output);
    ::unlink(m_bodyPath.c_str());
}

// Reads until end of file, retrying after EINTR and stopping on other read errors. It then reaps
// the child and marks it gone, so the destructor does not kill it.
std::string CCgiProcess::Finish() {
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(m_output, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        output.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return output;
}

// SIGKILL cannot be caught. waitpid reaps the child, and m_pid = -1 stops the destructor from
// signalling again.
void CCgiProcess::Kill() {
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

// Compares each numeric /proc entry's exe link with the canonical path, since exe links are
// resolved paths. Entries whose link cannot be read are passed over through the error code.
// canonical throws when path does not exist.
int CountProcessesOf(const std::string& path) {
    const std::string wanted = fs::canonical(path).string();
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code error;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (!error && exe.string() == wanted) ++count;
    }
    return count;
}

// Polls every 5 ms against a 20-second steady-clock deadline. ready is checked again after each
// sleep, before the deadline test.
bool WaitFor(const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Starts from the example account's credentials and the album token, then lets extra override any
// of them. For example, album "Ab" gives HTTP_X_GALLERYNAME "G41006200".
std::map<std::string, std::string> UploadVariables(
    const std::string& command, const std::string& album,
    const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> variables = {
        {"HTTP_X_AUTHEMAIL", Hex(ALBAVISTA_EXAMPLE_EMAIL)},
        {"HTTP_X_AUTHPASSWORD", "P" + Hex(ALBAVISTA_EXAMPLE_PASSWORD)},
        {"HTTP_X_GALLERYNAME", "G" + NameTokenOf(album)},
        {"HTTP_X_COMMAND", command}};
    for (const auto& [name, value] : extra) variables[name] = value;
    return variables;
}

// Replaces the first '@' with "%40"; for example, "a@b" gives "a%40b".
std::string EncodedExampleEmail() {
    const std::string email = ALBAVISTA_EXAMPLE_EMAIL;
    return email.substr(0, email.find('@')) + "%40" + email.substr(email.find('@') + 1);
}

// The form fields are inserted without encoding, so callers pass values already encoded, such as
// EncodedExampleEmail. Each Set-Cookie value is cut at its first ';' and followed by "; ". For
// example, "sid=1; Path=/" and "t=2; HttpOnly" give "sid=1; t=2; ".
std::string LoginCookies(const CLighttpd& server, const std::string& email,
                         const std::string& password, HttpReply* reply) {
    HttpRequest request;
    request.method = "POST";
    request.url = server.CgiUrl();
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    request.body = "email=" + email + "&password=" + password + "&op=login";
    HttpReply answer = Send(request);
    if (reply) *reply = answer;
    std::string cookies;
    for (const std::string& line : answer.SetCookies())
        cookies += line.substr(0, line.find(';')) + "; ";
    return cookies;
}

// dir goes into the query unencoded. The 20-second timeout replaces Send's default of 60.
HttpReply RemoveGalleryAsBrowser(const CLighttpd& server, const std::string& dir,
                                 const std::string& cookies) {
    HttpRequest request;
    request.url = server.CgiUrl() + "?dir=" + dir + "&op=remove";
    request.cookies = cookies;
    request.timeoutMs = 20000;
    return Send(request);
}
