// A prompt for worker threads: each message box is shown on the UI thread through the bridge.
#pragma once

#include <memory>

#include "IPrompt.h"
#include "UiBridge.h"

/// Forwards Show to `target` on the UI thread and waits for the answer. Once the bridge is
/// detached nothing is shown: a question answers kNo, any other box kOk. `target` must stay alive
/// until the bridge has been detached.
class CBridgedPrompt final : public IPrompt {
public:
    CBridgedPrompt(std::shared_ptr<CUiBridge> bridge, IPrompt& target)
        : m_bridge(std::move(bridge)), m_target(target) {}

    PromptAnswer Show(const std::string& text, PromptStyle style) override;

private:
    std::shared_ptr<CUiBridge> m_bridge;
    IPrompt& m_target;
};
