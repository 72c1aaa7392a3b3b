// The About box's layout (dialog units of its font, fitted to its texts) and its texts.
#include "AboutDlg.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "AccessibleName.h"
#include "ControlEvents.h"
#include "DialogLayoutFit.h"
#include "DialogUnits.h"
#include "ProductClient.h"

namespace {

constexpr int kGroupId = 21002;
constexpr int kNameId = 21003;
constexpr int kCopyrightId = 21004;
constexpr int kVersionId = 21005;
// The box's client area in dialog units.
constexpr DialogRect kAboutClientSize{0, 0, 233, 72};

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
    FitToTexts({{ok, {176, 55, 50, 12}},
                {group, {7, 7, 219, 46}, LayoutRole::kGroupBox},
                {name, {41, 22, 77, 8}},
                {picture, {9, 16, 20, 20}},
                {copyright, {41, 36, 78, 8}},
                {emailLabel, {125, 36, 19, 8}},
                {version, {125, 22, 84, 8}},
                {m_linkEmail, {146, 36, 75, 8}}});
    SetAccessibleName(picture, Text(texts, "ProgName"), AccessibleRole::kImage);
    ok->SetFocus();
    CentreOnParent();
}

void CAboutDlg::FitToTexts(const std::vector<PlacedControl>& controls) {
    std::vector<LayoutItem> items;
    for (const PlacedControl& control : controls) {
        const wxRect design = DialogRectToPixels(this, control.rect);
        // A group box needs the width of its title; its height is what it holds.
        const wxSize least = control.role == LayoutRole::kGroupBox
                                 ? wxSize(control.window->GetBestSize().x, 0)
                                 : control.window->GetBestSize();
        items.push_back(
            {{design.x, design.y, design.width, design.height}, least.x, least.y, control.role});
    }
    const wxRect client = DialogRectToPixels(this, kAboutClientSize);
    const FittedLayout fitted = FitDialogLayout(items, client.width, client.height);
    for (size_t i = 0; i < controls.size(); ++i) {
        const LayoutRect& box = fitted.boxes[i];
        controls[i].window->SetSize(box.x, box.y, box.width, box.height);
    }
    SetClientSize(fitted.clientWidth, fitted.clientHeight);
}
