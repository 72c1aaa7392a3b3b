// The Options dialog's texts and edits under the toolkit's theme: every label, button and check
// box shows its whole text, and the upload row's edits show as much text as the template gives
// them room for (an address, an e-mail address, a password of readable length).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/textctrl.h>

#include "EditTextRoom.h"
#include "GuiTest.h"
#include "OptionsDlg.h"
#include "OptionsDlgLayout.h"
#include "ProductClient.h"
#include "ScriptedPrompt.h"
#include "TestFiles.h"

namespace {

// The width of `characters` average characters of the dialog's font: four dialog units each.
int AverageCharacters(const wxWindow* dialog, int characters) {
    return dialog->ConvertDialogToPixels(wxSize(4 * characters, 0)).x;
}

}  // namespace

TEST(OptionsDialogTexts, LabelsAreWholeAndTheUploadEditsShowTheirDesignedText) {
    TempFolder folder;
    CProductClient product;
    product.m_strFolder = std::string(ALBAVISTA_PROGRAM_DIR) + "/";
    product.LoadTextTable();
    product.m_strFolder = folder.Path() + "/";
    CScriptedPrompt prompt{{}};
    COptionsDlg dialog(nullptr, product, prompt);
    dialog.LoadOptions();
    dialog.Show();
    const auto shown = [&dialog] { return EditTextRoom(dialog.m_editPassword) > 0; };
    for (int turn = 0; turn < 1000 && !shown(); ++turn) wxTheApp->Yield(true);
    ASSERT_TRUE(shown());

    for (const OptionsControlSpec& spec : kOptionsControls) {
        const bool text = spec.kind == OptionsControlKind::kLabel ||
                          spec.kind == OptionsControlKind::kCheckBox ||
                          spec.kind == OptionsControlKind::kPushButton;
        if (!text) continue;
        wxWindow* control = dialog.FindWindow(spec.id);
        SCOPED_TRACE(testing::Message() << spec.id << " " << control->GetLabel());
        EXPECT_GE(control->GetSize().x, control->GetBestSize().x);
        EXPECT_GE(control->GetSize().y, control->GetBestSize().y);
    }

    // Each upload edit's text area holds as many average characters as its designed width in
    // dialog units promises once a unit of frame on each side is taken off.
    const struct {
        wxTextCtrl* edit;
        int designWidth;
    } edits[] = {{dialog.m_editUrl, 78}, {dialog.m_editEmail, 61}, {dialog.m_editPassword, 28}};
    for (const auto& [edit, designWidth] : edits) {
        SCOPED_TRACE(designWidth);
        EXPECT_GE(EditTextRoom(edit), AverageCharacters(&dialog, (designWidth - 2) / 4));
    }
    dialog.Hide();
}
