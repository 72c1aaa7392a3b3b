// Terminal reports of the headless upload driver.
#include "ConsoleUploadObserver.h"

#include <cstdio>

void CConsoleUploadObserver::SetStatusText(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    m_nLastTenth = -1;
}

void CConsoleUploadObserver::OnHttpProgress(int percent) {
    if (percent / 10 == m_nLastTenth) return;
    m_nLastTenth = percent / 10;
    std::fprintf(stderr, "sent %d%%\n", percent);
}

bool CConsoleUploadObserver::OnUploadDone() {
    // Out before the run drops its record of the package: a kill after this line leaves a user
    // who was told, and one before it a record that the next run resumes.
    std::printf("done\n");
    return std::fflush(stdout) == 0;
}
