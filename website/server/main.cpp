// u.cgi: the server half of the gallery upload, one process per HTTP request.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "BrowserOperations.h"
#include "CgiRequest.h"
#include "SiteConfig.h"
#include "TemporaryLeftovers.h"
#include "UploadCommands.h"

namespace {

void WriteReply(const std::string& reply) {
    size_t done = 0;
    while (done < reply.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, reply.data() + done, reply.size() - done);
        if (put <= 0) return;
        done += static_cast<size_t>(put);
    }
}

}  // namespace

int main() {
    // A client that hung up must not stop a request half-way through its reply.
    std::signal(SIGPIPE, SIG_IGN);
    // A web server ends its CGI program when the client goes away in the middle of an upload; the
    // bytes that did arrive are kept for the resumption, so the request reads on to the end of its
    // input (which is then closed) instead of stopping at once.
    std::signal(SIGTERM, SIG_IGN);
    CCgiRequest request = CCgiRequest::FromEnvironment();
    std::string nameToken = request.Header("X-GalleryName");
    nameToken.erase(0, nameToken.empty() ? 0 : 1);

    CSiteConfig config;
    if (!config.LoadConfig(kConfigPath).ok()) {
        WriteReply(std::string(kPlainTextHeader) + reply::kCannotOpenConfig);
        return 0;
    }
    if (!config.LoadAccessList().ok()) {
        WriteReply(std::string(kPlainTextHeader) + reply::kCannotOpenAccess);
        return 0;
    }
    // What requests killed while writing left behind goes at the next request, before a web
    // server can hand it out much longer.
    RemoveSiteTemporaryLeftovers(config, std::time(nullptr));
    if (!request.Header("X-AuthEmail").empty()) {
        const CUploadCommands commands(config, kConfigPath);
        WriteReply(kPlainTextHeader + commands.Handle(request, nameToken, STDIN_FILENO));
    } else {
        const CBrowserOperations operations(config, kConfigPath);
        WriteReply(operations.Handle(request, STDIN_FILENO));
    }
    return 0;
}
