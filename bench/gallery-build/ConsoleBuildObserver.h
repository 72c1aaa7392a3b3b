// Prints the builder's reports on the console, one line each.
#pragma once

#include <string>

#include "IGalleryBuildObserver.h"

/// Progress and status on standard output, messages on standard error; remembers how the run ended.
class CConsoleBuildObserver : public IGalleryBuildObserver {
public:
    void OnProgress(int percent) override;
    void OnStatusText(const std::string& text) override;
    void OnMessage(const std::string& text) override;
    void OnGalleryBuilt(const std::string* indexPath) override;

    /// True once the run has ended with a built gallery (not stopped).
    bool Built() const { return m_built; }

private:
    bool m_built = false;
};
