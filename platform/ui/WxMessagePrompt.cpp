// wxMessageBox with the styles the programs use.
#include "WxMessagePrompt.h"

#include <wx/msgdlg.h>

#include "Utf16.h"

namespace {

// wxString::FromUTF8 gives an empty string for bytes that are not UTF-8, and a blank box tells
// nothing: a server's reply or a path in the text may be in any 8-bit encoding.
wxString Shown(const std::string& text) {
    return wxString::FromUTF8(ToValidUtf8(text));
}

}  // namespace

PromptAnswer CWxMessagePrompt::Show(const std::string& text, PromptStyle style) {
    long flags = wxOK | wxICON_NONE;
    if (style == PromptStyle::kOkWarning) flags = wxOK | wxICON_WARNING;
    if (style == PromptStyle::kYesNoQuestion) flags = wxYES_NO | wxICON_QUESTION;
    const int answer = wxMessageBox(Shown(text), Shown(m_title), flags);
    if (style != PromptStyle::kYesNoQuestion) return PromptAnswer::kOk;
    return answer == wxYES ? PromptAnswer::kYes : PromptAnswer::kNo;
}
