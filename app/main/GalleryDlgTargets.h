// The main window's receivers of the workers' reports, which the UI bridge calls on the UI thread.
#pragma once

#include <string>

#include "GalleryDlg.h"
#include "IGalleryBuildObserver.h"
#include "IUploadObserver.h"

/// The builder's reports, handled on the UI thread (the bridge brings them here).
class CGalleryDlg::BuildTarget final : public IGalleryBuildObserver {
public:
    explicit BuildTarget(CGalleryDlg& dialog) : m_dialog(dialog) {}
    void OnProgress(int percent) override { m_dialog.OnProgress(percent); }
    void OnStatusText(const std::string& text) override { m_dialog.OnRunStatusText(text); }
    void OnMessage(const std::string& text) override { m_dialog.Tell(text); }
    void OnItemFailed(const std::string& message) override {
        m_dialog.m_run.AddFailedItem(message);
    }
    void OnGalleryBuilt(const std::string* indexPath) override {
        m_dialog.OnGalleryBuilt(indexPath);
    }

private:
    CGalleryDlg& m_dialog;
};

/// The uploader's questions and reports, handled on the UI thread.
class CGalleryDlg::UploadTarget final : public IUploadObserver {
public:
    explicit UploadTarget(CGalleryDlg& dialog) : m_dialog(dialog) {}
    std::string GetAlbumName() override { return m_dialog.m_album.m_strAlbumName; }
    std::string GetAlias() override { return m_dialog.m_album.m_strAlias; }
    void SetStatusText(const std::string& text) override { m_dialog.OnRunStatusText(text); }
    bool OnUploadDone() override {
        m_dialog.OnUploadDone();
        return true;
    }
    void OnUploadFailed(int code) override { m_dialog.OnUploadFailed(code, std::string()); }
    void OnUploadFailed(int code, const std::string& reason) override {
        m_dialog.OnUploadFailed(code, reason);
    }
    void OnHttpStatus(const std::string&) override {}
    void OnHttpProgress(int percent) override { m_dialog.OnProgress(percent); }
    void OnHttpDone() override {}

private:
    CGalleryDlg& m_dialog;
};
