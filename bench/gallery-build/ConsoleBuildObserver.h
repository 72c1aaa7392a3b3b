// Prints the builder's reports on the console, one line each.
#pragma once

#include <string>

#include "IGalleryBuildObserver.h"

/// Progress and status on standard output, messages and failed items on standard error; remembers
/// how the run ended and how many items failed.
class CConsoleBuildObserver : public IGalleryBuildObserver {
public:
    void OnProgress(int percent) override;
    void OnStatusText(const std::string& text) override;
    void OnMessage(const std::string& text) override;
    void OnItemFailed(const std::string& message) override;
    void OnGalleryBuilt(const std::string* indexPath) override;

    /// True once the run has ended with a built gallery (not stopped).
    bool Built() const { return m_built; }
    /// Reports of items that failed.
    size_t Failures() const { return m_failures; }

private:
    bool m_built = false;
    size_t m_failures = 0;
};
