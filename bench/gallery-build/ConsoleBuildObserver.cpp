// Line-buffered output so a caller reading the pipe sees each report as it comes.
#include "ConsoleBuildObserver.h"

#include <cstdio>

void CConsoleBuildObserver::OnProgress(int percent) {
    std::printf("progress %d\n", percent);
    // Standard output to a pipe is block-buffered, so each report is flushed at once for a reader
    // waiting on it.
    std::fflush(stdout);
}

void CConsoleBuildObserver::OnStatusText(const std::string& text) {
    std::printf("status %s\n", text.c_str());
    std::fflush(stdout);
}

void CConsoleBuildObserver::OnMessage(const std::string& text) {
    // Standard error is unbuffered by default, so no flush is needed here.
    std::fprintf(stderr, "message %s\n", text.c_str());
}

void CConsoleBuildObserver::OnItemFailed(const std::string& message) {
    ++m_failures;
    std::fprintf(stderr, "failed %s\n", message.c_str());
}

void CConsoleBuildObserver::OnGalleryBuilt(const std::string* indexPath) {
    // A null path marks a run that ended without a gallery: Built() stays false and the line reads
    // "built 0".
    m_built = indexPath != nullptr;
    std::printf("built %s\n", indexPath ? indexPath->c_str() : "0");
    std::fflush(stdout);
}
