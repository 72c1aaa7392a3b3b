// Welcome page controls, placed as its template gives them.
#include "WelcomePage.h"

#include <wx/stattext.h>

#include "PageLayout.h"
#include "SetupStrings.h"
#include "WizardButtons.h"

CWelcomePage::CWelcomePage(wxWizard* sheet) : wxWizardPageSimple(sheet) {
    auto* text = new wxStaticText(this, 1015, wxString::FromUTF8(LoadSetupString(kStrWelcomeText)));
    PlaceInDialogUnits(text, 112, 7, 181, 60);
    // Wrapping at the width just placed breaks the text into lines inside its 181-unit box.
    text->Wrap(text->GetSize().GetWidth());
    AddLogo(this);
    SetLabel(wxString::FromUTF8(LoadSetupString(kStrWelcomeTitle)));
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CWelcomePage::OnSetActive, this);
}

void CWelcomePage::OnSetActive(wxWizardEvent& event) {
    // Next is shared with the license page, which may have turned it off before Back came here, so
    // it is turned on each time this page shows.
    EnableNextButton(static_cast<wxWizard*>(GetParent()), true);
    event.Skip();
}
