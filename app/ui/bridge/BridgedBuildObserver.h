// The gallery builder's reports carried to the main window through the UI bridge.
#pragma once

#include <memory>

#include "IGalleryBuildObserver.h"
#include "UiBridge.h"

/// Owned by the builder's thread. Each report runs `target`'s handler on the UI thread and
/// returns once it has run. Once the bridge is detached (the window is gone) the reports are
/// dropped and return at once. `target` must stay alive until the bridge has been detached.
class CBridgedBuildObserver final : public IGalleryBuildObserver {
public:
    CBridgedBuildObserver(std::shared_ptr<CUiBridge> bridge, IGalleryBuildObserver& target)
        : m_bridge(std::move(bridge)), m_target(target) {}

    void OnProgress(int percent) override;
    void OnStatusText(const std::string& text) override;
    void OnMessage(const std::string& text) override;
    void OnItemFailed(const std::string& message) override;
    /// The path stays valid while the window handles it: the builder waits for the call.
    void OnGalleryBuilt(const std::string* indexPath) override;

private:
    std::shared_ptr<CUiBridge> m_bridge;
    IGalleryBuildObserver& m_target;
};
