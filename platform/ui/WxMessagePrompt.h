// The prompt as a wxWidgets message box.
#pragma once

#include <string>

#include "IPrompt.h"

/// Shows each text with wxMessageBox, titled with the given program name. Bytes of the text or
/// the title that are not UTF-8 are shown as Latin-1 characters, so no box is ever blank.
class CWxMessagePrompt final : public IPrompt {
public:
    explicit CWxMessagePrompt(std::string title) : m_title(std::move(title)) {}
    PromptAnswer Show(const std::string& text, PromptStyle style) override;

private:
    std::string m_title;
};
