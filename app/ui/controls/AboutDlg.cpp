// The About box's layout (dialog units of its font) and its texts.
#include "AboutDlg.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "AccessibleName.h"
#include "ControlEvents.h"
#include "DialogUnits.h"
#include "ProductClient.h"

namespace {

constexpr int kGroupId = 21002;
constexpr int kNameId = 21003;
constexpr int kCopyrightId = 21004;
constexpr int kVersionId = 21005;

wxString Text(const CProductClient* texts, const char* key) {
    if (texts == nullptr) texts = g_pProductClient;
    return wxString::FromUTF8(texts ? texts->GetText(key) : std::string(key));
}

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, const wxIcon& icon, const CProductClient* texts,
                     IShellOpener* opener)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    SetClientSize(DialogRectToPixels(this, DialogRect{0, 0, 233, 72}).GetSize());

    // In template order, which is also the tab order. The texts keep the template's rectangles.
    auto* ok = new wxButton(this, wxID_OK, "OK");
    PlaceInDialogUnits(ok, 176, 55, 50, 12);
    ok->SetDefault();
    auto* group = new wxStaticBox(this, kGroupId, "Static");
    PlaceInDialogUnits(group, 7, 7, 219, 46);
    auto* name = new wxStaticText(this, kNameId, "Name", wxDefaultPosition, wxDefaultSize,
                                  wxST_NO_AUTORESIZE);
    PlaceInDialogUnits(name, 41, 22, 77, 8);
    auto* picture = new wxStaticBitmap(this, wxID_ANY, icon.IsOk() ? wxBitmap(icon) : wxBitmap());
    PlaceInDialogUnits(picture, 9, 16, 20, 20);
    auto* copyright = new wxStaticText(this, kCopyrightId, "(c)", wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE);
    PlaceInDialogUnits(copyright, 41, 36, 78, 8);
    auto* emailLabel = new wxStaticText(this, wxID_ANY, "email:", wxDefaultPosition, wxDefaultSize,
                                        wxST_NO_AUTORESIZE);
    PlaceInDialogUnits(emailLabel, 125, 36, 19, 8);
    auto* version = new wxStaticText(this, kVersionId, "Ver", wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
    PlaceInDialogUnits(version, 125, 22, 84, 8);
    m_linkEmail = new CHyperLink(this, kAboutEmailId, "@", wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE);
    PlaceInDialogUnits(m_linkEmail, 146, 36, 75, 8);
    m_linkEmail->SetShellOpener(opener);

    SetTitle(Text(texts, "AboutCaption"));
    group->SetLabel(Text(texts, "Development"));
    name->SetLabel(Text(texts, "ProgName"));
    version->SetLabel(Text(texts, "Version"));
    m_linkEmail->SetLabel(Text(texts, "Email"));
    copyright->SetLabel(Text(texts, "Copyright"));
    SetAccessibleName(picture, Text(texts, "ProgName"), AccessibleRole::kImage);
    ok->SetFocus();
    CentreOnParent();
}
