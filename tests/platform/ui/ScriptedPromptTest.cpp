// The scripted prompt: answers in order, No once the script is used up, every text recorded.
#include <gtest/gtest.h>

#include "ScriptedPrompt.h"
#include "TestFiles.h"

// The script {"no", "yes"} answers only the yes/no questions. The OK-style prompts return kOk
// without using up an entry, which is why "second?" still gets "yes" after "note".
TEST(ScriptedPrompt, AnswersQuestionsInOrderAndRecordsEveryText) {
    TempFolder tmp;
    CScriptedPrompt prompt({"no", "yes"}, tmp / "log.txt");
    EXPECT_EQ(prompt.Show("first?", PromptStyle::kYesNoQuestion), PromptAnswer::kNo);
    EXPECT_EQ(prompt.Show("note", PromptStyle::kOkWarning), PromptAnswer::kOk);
    EXPECT_EQ(prompt.Show("second?", PromptStyle::kYesNoQuestion), PromptAnswer::kYes);
    // Both script entries are used up, so this question and any later one fall back to kNo.
    EXPECT_EQ(prompt.Show("third?", PromptStyle::kYesNoQuestion), PromptAnswer::kNo);
    EXPECT_EQ(prompt.Show("done", PromptStyle::kOk), PromptAnswer::kOk);
    EXPECT_EQ(prompt.Shown(),
              (std::vector<std::string>{"first?", "note", "second?", "third?", "done"}));
    // The log holds every shown text, one per line in the order shown, the OK-style notes
    // included.
    EXPECT_EQ(ReadWholeFile(tmp / "log.txt"), "first?\nnote\nsecond?\nthird?\ndone\n");
}

TEST(ScriptedPrompt, ComesFromTheEnvironmentOnlyWhenAsked) {
    ::unsetenv("ALBAVISTA_TEST_PROMPT_ANSWERS");
    // When the variable is unset, FromEnvironment gives null rather than a prompt with an empty
    // script.
    EXPECT_EQ(CScriptedPrompt::FromEnvironment(), nullptr);
    ::setenv("ALBAVISTA_TEST_PROMPT_ANSWERS", "yes,no", 1);
    auto prompt = CScriptedPrompt::FromEnvironment();
    ::unsetenv("ALBAVISTA_TEST_PROMPT_ANSWERS");
    ASSERT_NE(prompt, nullptr);
    // The variable was already cleared, so these answers come from the comma-separated "yes,no"
    // read when FromEnvironment built the prompt.
    EXPECT_EQ(prompt->Show("a", PromptStyle::kYesNoQuestion), PromptAnswer::kYes);
    EXPECT_EQ(prompt->Show("b", PromptStyle::kYesNoQuestion), PromptAnswer::kNo);
}
