// Reports an upload run on the terminal: status texts and progress on stderr, "done" on stdout.
#pragma once

#include <string>

#include "IUploadObserver.h"

/// The headless stand-in for the main window: a fixed album name and alias, reports on stderr.
class CConsoleUploadObserver : public IUploadObserver {
public:
    CConsoleUploadObserver(std::string albumName, std::string alias)
        : m_strAlbumName(std::move(albumName)), m_strAlias(std::move(alias)) {}

    std::string GetAlbumName() override { return m_strAlbumName; }
    std::string GetAlias() override { return m_strAlias; }
    void SetStatusText(const std::string& text) override;
    /// Prints "done" on standard output, at once.
    bool OnUploadDone() override;
    void OnUploadFailed(int) override {}
    void OnHttpStatus(const std::string&) override {}
    /// Prints every tenth percent once.
    void OnHttpProgress(int percent) override;
    void OnHttpDone() override {}

private:
    std::string m_strAlbumName;
    std::string m_strAlias;
    int m_nLastTenth = -1;
};
