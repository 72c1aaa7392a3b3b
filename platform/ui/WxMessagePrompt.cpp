// wxMessageBox with the styles the programs use.
#include "WxMessagePrompt.h"

#include <wx/msgdlg.h>

PromptAnswer CWxMessagePrompt::Show(const std::string& text, PromptStyle style) {
    long flags = wxOK | wxICON_NONE;
    if (style == PromptStyle::kOkWarning) flags = wxOK | wxICON_WARNING;
    if (style == PromptStyle::kYesNoQuestion) flags = wxYES_NO | wxICON_QUESTION;
    const int answer = wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(m_title), flags);
    if (style != PromptStyle::kYesNoQuestion) return PromptAnswer::kOk;
    return answer == wxYES ? PromptAnswer::kYes : PromptAnswer::kNo;
}
