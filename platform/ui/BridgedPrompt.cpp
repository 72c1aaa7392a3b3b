// The answer of a box that was never shown is the one a box closed without a choice gives.
#include "BridgedPrompt.h"

PromptAnswer CBridgedPrompt::Show(const std::string& text, PromptStyle style) {
    const std::optional<PromptAnswer> answer =
        m_bridge->Call([&] { return m_target.Show(text, style); });
    if (answer) return *answer;
    return style == PromptStyle::kYesNoQuestion ? PromptAnswer::kNo : PromptAnswer::kOk;
}
