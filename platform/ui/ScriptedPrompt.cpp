// Scripted answers and a plain log of the texts, one text per record.
#include "ScriptedPrompt.h"

#include <cstdlib>
#include <fstream>

CScriptedPrompt::CScriptedPrompt(std::vector<std::string> answers, std::string logPath)
    : m_answers(answers.begin(), answers.end()), m_logPath(std::move(logPath)) {}

// Without the answers variable there is no scripted prompt, and the caller falls back to message
// boxes.
std::unique_ptr<CScriptedPrompt> CScriptedPrompt::FromEnvironment() {
    const char* script = std::getenv("ALBAVISTA_TEST_PROMPT_ANSWERS");
    if (script == nullptr) return nullptr;
    std::vector<std::string> answers;
    std::string rest = script;
    // Answers are split on commas: "yes,,no" gives "yes", "", "no". A trailing comma adds no empty
    // answer, and an empty variable gives none.
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        answers.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    const char* log = std::getenv("ALBAVISTA_TEST_PROMPT_LOG");
    // When the log variable is unset, the path is empty and Show writes nothing.
    return std::make_unique<CScriptedPrompt>(std::move(answers), log ? log : "");
}

PromptAnswer CScriptedPrompt::Show(const std::string& text, PromptStyle style) {
    m_shown.push_back(text);
    PromptAnswer answer = PromptAnswer::kOk;
    // Only questions consume an answer, and only exactly "yes" answers Yes. Any other text, or a
    // used-up script, answers No.
    if (style == PromptStyle::kYesNoQuestion) {
        answer = !m_answers.empty() && m_answers.front() == "yes" ? PromptAnswer::kYes
                                                                  : PromptAnswer::kNo;
        if (!m_answers.empty()) m_answers.pop_front();
    }
    if (!m_logPath.empty()) {
        // The file is reopened for each text and appended to, so earlier runs' records stay. If it
        // cannot be opened, nothing is written and no error is raised.
        std::ofstream log(m_logPath, std::ios::binary | std::ios::app);
        log << text << '\n';
    }
    return answer;
}
