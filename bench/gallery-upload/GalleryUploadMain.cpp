// gallery-upload PROGRAM_FOLDER GALLERY_FOLDER ALBUM_NAME [ALIAS]: packs a built gallery folder and
// uploads it exactly as the application does, with the URL and account of the program folder's
// options.cfg. Prints "done" or "failed CODE: why" and exits 0 only when the upload is done.
// SIGINT or SIGTERM asks the run to stop, like the Stop button.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "ConsoleUploadObserver.h"
#include "FileUtils.h"
#include "ProductClient.h"
#include "UploadGalleryThread.h"

namespace {

std::atomic<bool> g_bStopRequested{false};

void RequestStop(int) {
    g_bStopRequested = true;
}

// The failure stays on the one line that scripts read: each run of line breaks becomes a blank.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool lineBreak = c == '\n' || c == '\r';
        if (!lineBreak) {
            line.push_back(c);
        } else if (!line.empty() && line.back() != ' ') {
            line.push_back(' ');
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: gallery-upload PROGRAM_FOLDER GALLERY_FOLDER ALBUM_NAME [ALIAS]\n");
        return 2;
    }
    std::string programFolder = argv[1];
    AddTrailingBackslash(programFolder);
    std::string galleryDir = argv[2];
    AddTrailingBackslash(galleryDir);
    if (!FolderExists(galleryDir)) {
        std::fprintf(stderr, "gallery-upload: %s is not a folder\n", galleryDir.c_str());
        return 2;
    }

    CProductClient product;
    product.m_strFolder = programFolder;
    product.LoadTextTable();
    g_pProductClient = &product;

    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    CConsoleUploadObserver observer(argv[3], argc == 5 ? argv[4] : "");
    UploadRunSettings settings;
    settings.galleryDir = galleryDir;
    settings.programFolder = programFolder;
    const UploadResult result = UploadGalleryThread(settings, observer, g_bStopRequested);
    g_pProductClient = nullptr;

    std::fprintf(stderr, "package: %lld bytes; resume offset: %lld; body bytes sent: %lld\n",
                 static_cast<long long>(result.packageSize),
                 static_cast<long long>(result.resumeOffset),
                 static_cast<long long>(result.bytesSent));
    if (result.done) return 0;  // the observer printed "done" as soon as the server said so
    std::printf("failed %d: %s\n", result.failureCode, OneLine(result.message).c_str());
    return 1;
}
