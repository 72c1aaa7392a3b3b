// The message box shows every text it is given, also bytes that are not UTF-8, never a blank box.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <string>

#include "WxMessagePrompt.h"

namespace {

// Closes the message box with OK after noting the text and the title it shows.
class CMessageProbe : public wxExpectModalBase<wxMessageDialog> {
public:
    CMessageProbe(std::string& text, std::string& title) : m_text(text), m_title(title) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        m_text = dialog->GetMessage().utf8_string();
        m_title = dialog->GetTitle().utf8_string();
        return wxID_OK;
    }

private:
    std::string& m_text;
    std::string& m_title;
};

}  // namespace

TEST(MessagePromptGui, ShowsBytesThatAreNotUtf8AsLatin1) {
    struct Case {
        std::string text;
        std::string title;
        std::string shownText;
        std::string shownTitle;
    };
    const Case cases[] = {
        {"Error while upload.\n\nZugriff f\xC3\xBCr G\xC3\xA4ste", "Albavista",
         "Error while upload.\n\nZugriff f\xC3\xBCr G\xC3\xA4ste", "Albavista"},
        {"Error while upload.\n\nZugriff f\xFCr G\xE4ste", "Alba\xE9",
         "Error while upload.\n\nZugriff f\xC3\xBCr G\xC3\xA4ste", "Alba\xC3\xA9"},
        {"caf\xE9 caf\xC3\xA9", "Albavista", "caf\xC3\xA9 caf\xC3\xA9", "Albavista"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownText);
        std::string text;
        std::string title;
        CWxMessagePrompt prompt(c.title);
        {
            wxTEST_DIALOG(
                EXPECT_EQ(prompt.Show(c.text, PromptStyle::kOkWarning), PromptAnswer::kOk),
                CMessageProbe(text, title));
        }
        EXPECT_EQ(text, c.shownText);
        EXPECT_EQ(title, c.shownTitle);
    }
}
