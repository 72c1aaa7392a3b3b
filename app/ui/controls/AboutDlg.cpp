// The About box's layout (dialog units of its font, fitted to its texts) and its texts.
#include "AboutDlg.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "AccessibleName.h"
#include "ControlEvents.h"
#include "FittedDialogTemplate.h"
#include "ProductClient.h"

namespace {

constexpr int kGroupId = 21002;
constexpr int kNameId = 21003;
constexpr int kCopyrightId = 21004;
constexpr int kVersionId = 21005;
// The box's client area in dialog units.
const wxSize kAboutClientSize(233, 72);

wxString Text(const CProductClient* texts, const char* key) {
    if (texts == nullptr) texts = g_pProductClient;
    return wxString::FromUTF8(texts ? texts->GetText(key) : std::string(key));
}

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, const wxIcon& icon, const CProductClient* texts,
                     IShellOpener* opener)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    // In template order, which is also the tab order.
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    auto* group = new wxStaticBox(this, kGroupId, "Static");
    auto* name = new wxStaticText(this, kNameId, "Name", wxDefaultPosition, wxDefaultSize,
                                  wxST_NO_AUTORESIZE);
    auto* picture = new wxStaticBitmap(this, wxID_ANY, icon.IsOk() ? wxBitmap(icon) : wxBitmap());
    auto* copyright = new wxStaticText(this, kCopyrightId, "(c)", wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE);
    auto* emailLabel = new wxStaticText(this, wxID_ANY, "email:", wxDefaultPosition, wxDefaultSize,
                                        wxST_NO_AUTORESIZE);
    auto* version = new wxStaticText(this, kVersionId, "Ver", wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
    m_linkEmail = new CHyperLink(this, kAboutEmailId, "@", wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE);
    m_linkEmail->SetShellOpener(opener);

    SetTitle(Text(texts, "AboutCaption"));
    group->SetLabel(Text(texts, "Development"));
    name->SetLabel(Text(texts, "ProgName"));
    version->SetLabel(Text(texts, "Version"));
    m_linkEmail->SetLabel(Text(texts, "Email"));
    copyright->SetLabel(Text(texts, "Copyright"));
    // The template's rectangles, grown where the toolkit's font needs more room than they give.
    // A group box needs the width of its title; its height is what it holds.
    const auto least = [](wxWindow* control) { return control->GetBestSize(); };
    PlaceFittedTemplate(this,
                        {{ok, {176, 55, 50, 12}, least(ok)},
                         {group, {7, 7, 219, 46}, wxSize(least(group).x, 0), LayoutRole::kGroupBox},
                         {name, {41, 22, 77, 8}, least(name)},
                         {picture, {9, 16, 20, 20}, least(picture)},
                         {copyright, {41, 36, 78, 8}, least(copyright)},
                         {emailLabel, {125, 36, 19, 8}, least(emailLabel)},
                         {version, {125, 22, 84, 8}, least(version)},
                         {m_linkEmail, {146, 36, 75, 8}, least(m_linkEmail)}},
                        kAboutClientSize);
    SetAccessibleName(picture, Text(texts, "ProgName"), AccessibleRole::kImage);
    ok->SetFocus();
    CentreOnParent();
}
