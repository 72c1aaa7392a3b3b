// A shell opener for worker threads: each launch runs on the UI thread through the bridge.
#pragma once

#include <memory>

#include "IShellOpener.h"
#include "UiBridge.h"

/// Forwards to `target` on the UI thread and waits. Once the bridge is detached nothing is
/// opened and the calls answer false.
class CBridgedShellOpener final : public IShellOpener {
public:
    CBridgedShellOpener(std::shared_ptr<CUiBridge> bridge, std::shared_ptr<IShellOpener> target)
        : m_bridge(std::move(bridge)), m_target(std::move(target)) {}

    bool OpenUrl(const std::string& url) override {
        return m_bridge->Call([&] { return m_target->OpenUrl(url); }).value_or(false);
    }
    bool OpenFile(const std::string& path) override {
        return m_bridge->Call([&] { return m_target->OpenFile(path); }).value_or(false);
    }

private:
    std::shared_ptr<CUiBridge> m_bridge;
    std::shared_ptr<IShellOpener> m_target;
};
