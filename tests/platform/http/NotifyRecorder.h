// Records what an HTTP client reports to its notify window.
#pragma once

#include <string>
#include <vector>

#include "IHttpNotify.h"

struct NotifyRecorder : IHttpNotify {
    void OnHttpStatus(const std::string& text) override { statuses.push_back(text); }
    void OnHttpProgress(int percent) override { progress.push_back(percent); }
    void OnHttpDone() override { ++done; }

    std::vector<std::string> statuses;
    std::vector<int> progress;
    int done = 0;
};
