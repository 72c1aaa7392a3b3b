// The uploader's questions and reports carried to the main window through the UI bridge.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "IUploadObserver.h"
#include "UiBridge.h"

/// Owned by the uploader's thread. Each call runs `target`'s handler on the UI thread and returns
/// once it has run, with its value. Once the bridge is detached (the window is gone) reports are
/// dropped, and the album name and alias are the last ones read (at first those given here), so
/// a run that ends after its window still sends what the user had entered.
/// `target` must stay alive until the bridge has been detached.
class CBridgedUploadObserver final : public IUploadObserver {
public:
    CBridgedUploadObserver(std::shared_ptr<CUiBridge> bridge, IUploadObserver& target,
                           std::string albumName = {}, std::string alias = {})
        : m_bridge(std::move(bridge)),
          m_target(target),
          m_albumName(std::move(albumName)),
          m_alias(std::move(alias)) {}

    std::string GetAlbumName() override;
    std::string GetAlias() override;
    void SetStatusText(const std::string& text) override;
    bool OnUploadDone() override;
    void OnUploadFailed(int code) override;
    void OnUploadFailed(int code, const std::string& reason) override;
    void OnHttpStatus(const std::string& text) override;
    void OnHttpProgress(int percent) override;
    void OnHttpDone() override;

private:
    std::shared_ptr<CUiBridge> m_bridge;
    IUploadObserver& m_target;
    std::mutex m_mutex;  // the HTTP clients of a run may report from threads of their own
    std::string m_albumName;
    std::string m_alias;
};
