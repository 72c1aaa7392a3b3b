// Test helpers: package bytes, site copies, lighttpd through the shared starter, libcurl requests.
#include "WebsiteTestSupport.h"

#include "FileUtils.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string RunAndRead(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buffer[256];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    if (::pclose(pipe) != 0) throw std::runtime_error(command + " failed: " + output);
    return output;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

CPackageBytes& CPackageBytes::Folder(const std::string& archiveName) {
    m_bytes += Le32(static_cast<uint32_t>(archiveName.size())) + archiveName + Le32(0xFFFFFFFFu);
    return *this;
}

CPackageBytes& CPackageBytes::File(const std::string& archiveName, const std::string& data) {
    m_bytes += Le32(static_cast<uint32_t>(archiveName.size())) + archiveName +
               Le32(static_cast<uint32_t>(data.size())) + data;
    return *this;
}

CPackageBytes& CPackageBytes::Raw(const std::string& bytes) {
    m_bytes += bytes;
    return *this;
}

std::string SampleGalleryPackage(const std::string& marker, size_t pictureBytes) {
    CPackageBytes package;
    package.File("index.html", "<html>" + marker + "</html>").File("galdata.js", "var gallery = '" + marker + "';");
    package.Folder("p\\").Folder("w\\").Folder("f\\").Folder("a\\");
    for (int i = 0; i < 3; ++i) {
        std::string picture(pictureBytes, static_cast<char>('a' + i));
        picture.replace(0, std::min(marker.size(), picture.size()), marker.substr(0, picture.size()));
        package.File("p\\0" + std::to_string(i) + ".jpg", picture);
    }
    package.File("a\\script.js", "// " + marker);
    return package.Bytes();
}

std::string Hex(const std::string& bytes) { return HexEncode(bytes.data(), static_cast<int64_t>(bytes.size())); }

std::string NameTokenOf(const std::string& albumName) {
    std::string utf16;
    for (const char c : albumName) {  // the tests' album names are ASCII
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    return Hex(utf16);
}

CSiteCopy::CSiteCopy() {
    const fs::path staged = fs::path(ALBAVISTA_PROGRAM_DIR) / "website";
    const fs::path site = m_folder / "site";
    for (const auto& entry : fs::recursive_directory_iterator(staged)) {
        const fs::path relative = fs::relative(entry.path(), staged);
        if (relative.begin()->string() == "htdocs" && relative.string().rfind("htdocs/ruffle", 0) == 0) continue;
        if (entry.is_directory()) {
            fs::create_directories(site / relative);
        } else {
            fs::create_directories((site / relative).parent_path());
            fs::copy_file(entry.path(), site / relative);
        }
    }
    fs::permissions(site / "cgi-bin/u.cgi", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
}

std::map<std::string, std::string> CSiteCopy::Snapshot() const {
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        snapshot[entry.path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size);
    }
    return snapshot;
}

CLighttpd::CLighttpd(const CSiteCopy& site) : m_state(site.Root() + "/lighttpd") {
    const std::string script = std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    m_port = std::stoi(RunAndRead("bash '" + script + "' start '" + site.Site() + "' '" + m_state + "'"));
}

CLighttpd::~CLighttpd() {
    const std::string script = std::string(ALBAVISTA_SOURCE_DIR) + "/tests/support/web/lighttpd-site.sh";
    try {
        RunAndRead("bash '" + script + "' stop '" + m_state + "'");
    } catch (...) {
    }
}

std::string CLighttpd::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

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

struct UploadState {
    const std::string* body = nullptr;
    size_t position = 0;
    size_t limit = 0;
    bool cut = false;
    const std::function<void()>* beforeCut = nullptr;
};

size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
    auto* state = static_cast<UploadState*>(user);
    if (state->position >= state->limit) {
        if (!state->cut) return 0;
        if (state->beforeCut && *state->beforeCut) (*state->beforeCut)();
        return CURL_READFUNC_ABORT;
    }
    const size_t take = std::min(size * count, state->limit - state->position);
    std::memcpy(buffer, state->body->data() + state->position, take);
    state->position += take;
    return take;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpReply Send(const HttpRequest& request) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    HttpReply reply;
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) headers = curl_slist_append(headers, line.c_str());
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, curl_slist_free_all);
    UploadState upload;
    curl_easy_setopt(curl.get(), CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reply.headers);
    if (!request.cookies.empty()) curl_easy_setopt(curl.get(), CURLOPT_COOKIE, request.cookies.c_str());
    if (request.body) {
        upload.body = &*request.body;
        upload.limit = request.cutAfter ? std::min(*request.cutAfter, request.body->size()) : request.body->size();
        upload.cut = request.cutAfter.has_value();
        upload.beforeCut = &request.beforeCut;
        curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, ReadBody);
        curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (curl_easy_perform(curl.get()) == CURLE_OK) {
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    }
    return reply;
}

HttpReply Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return Send(request);
}

std::vector<std::string> AuthHeaders(const std::string& email, const std::string& password) {
    return {"X-AuthEmail: " + Hex(email), "X-AuthPassword: P" + Hex(password)};
}
