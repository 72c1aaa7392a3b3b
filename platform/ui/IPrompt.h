// The prompt interface: message boxes that tests can answer.
#pragma once

#include <string>

enum class PromptStyle {
    kOk,             ///< an OK button, no icon
    kOkWarning,      ///< an OK button with the warning icon (information and errors)
    kYesNoQuestion,  ///< Yes and No buttons with the question icon
};

enum class PromptAnswer { kOk, kYes, kNo };

/// Shows a message box titled with the program's name and returns the button pressed.
class IPrompt {
public:
    virtual ~IPrompt() = default;
    /// Shows `text` and waits for the answer; a box closed without a choice answers kNo
    /// (a question) or kOk.
    virtual PromptAnswer Show(const std::string& text, PromptStyle style) = 0;
};
