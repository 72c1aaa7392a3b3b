// A prompt that answers from a script instead of a person: for tests of whole programs.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "IPrompt.h"

/// Answers each question with the next scripted answer (No when the script is used up) and every
/// OK box with OK; records every text shown, and appends it to a log file when one is given.
class CScriptedPrompt final : public IPrompt {
public:
    /// `answers` holds "yes" or "no" per question, in order.
    explicit CScriptedPrompt(std::vector<std::string> answers, std::string logPath = {});

    /// A scripted prompt when ALBAVISTA_TEST_PROMPT_ANSWERS is set (a comma-separated list of
    /// "yes"/"no"; ALBAVISTA_TEST_PROMPT_LOG names the log file), otherwise null.
    static std::unique_ptr<CScriptedPrompt> FromEnvironment();

    PromptAnswer Show(const std::string& text, PromptStyle style) override;

    /// The texts shown so far, in order.
    const std::vector<std::string>& Shown() const { return m_shown; }

private:
    std::deque<std::string> m_answers;
    std::string m_logPath;
    std::vector<std::string> m_shown;
};
