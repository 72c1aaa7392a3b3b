// The Options dialog: controls laid out from the template, filled from the record, saved on Save.
#include "OptionsDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "AccessibleName.h"
#include "EditTextRoom.h"
#include "FileUtils.h"
#include "FittedDialogTemplate.h"
#include "IPrompt.h"
#include "ImageScaler.h"
#include "JpegCodec.h"
#include "OptionsCorrection.h"
#include "OptionsDlgLayout.h"
#include "PreviewGeometry.h"
#include "ProductClient.h"

namespace {

// Larger preview pictures are not read; the shipped ones are a few kilobytes.
constexpr size_t kMaxPreviewBytes = 32 * 1024 * 1024;
// The frame of an edit in the template's design, on each side.
constexpr int kEditFrameDialogUnits = 1;

wxString ToWx(const std::string& text) {
    const wxString wide = wxString::FromUTF8(text);
    // A folder name that is not UTF-8 is still shown, byte for byte.
    return wide.empty() && !text.empty() ? wxString::From8BitData(text.c_str()) : wide;
}

wxWindow* CreateControl(wxWindow* parent, const OptionsControlSpec& spec, const wxString& text) {
    switch (spec.kind) {
        case OptionsControlKind::kGroupBox:
            return new wxStaticBox(parent, spec.id, text);
        case OptionsControlKind::kLabel:
            return new wxStaticText(parent, spec.id, text, wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE);
        case OptionsControlKind::kNumberEdit:
            return new wxTextCtrl(parent, spec.id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxTE_RIGHT);
        case OptionsControlKind::kTextEdit:
            return new wxTextCtrl(parent, spec.id);
        case OptionsControlKind::kPasswordEdit:
            return new wxTextCtrl(parent, spec.id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxTE_PASSWORD);
        case OptionsControlKind::kDropDownList:
            return new wxChoice(parent, spec.id);
        case OptionsControlKind::kPreviewFrame: {
            auto* frame = new wxWindow(parent, spec.id, wxDefaultPosition, wxDefaultSize,
                                       wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE);
            frame->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
            return frame;
        }
        case OptionsControlKind::kCheckBox:
            return new wxCheckBox(parent, spec.id, text);
        case OptionsControlKind::kPushButton:
            return new wxButton(parent, spec.id, text);
    }
    return nullptr;
}

// The least size the toolkit draws the control in without cutting it off; 0 where the design's
// size is to be kept whatever the toolkit prefers (number edits are as wide as designed, the
// template list does not grow with long template names). A text edit is to show as much text as
// its designed width holds less a dialog unit of frame on each side, whatever room the toolkit's
// frame and margins take.
wxSize LeastSize(wxWindow* control, const OptionsControlSpec& spec) {
    const wxSize best = control->GetBestSize();
    switch (spec.kind) {
        case OptionsControlKind::kGroupBox:
            return {best.x, 0};
        case OptionsControlKind::kNumberEdit:
            return {0, best.y};
        case OptionsControlKind::kTextEdit:
        case OptionsControlKind::kPasswordEdit: {
            const wxSize text = control->GetParent()->ConvertDialogToPixels(
                wxSize(spec.width - 2 * kEditFrameDialogUnits, 0));
            return {EditWidthForText(static_cast<wxTextCtrl*>(control), text.x), best.y};
        }
        case OptionsControlKind::kDropDownList:
            return {spec.id == OptionsId::kTemplate ? 0 : best.x, best.y};
        case OptionsControlKind::kPreviewFrame:
            return {0, 0};
        default:
            return best;
    }
}

}  // namespace

COptionsDlg::COptionsDlg(wxWindow* parent, const CProductClient& product, IPrompt& prompt)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(product.GetText("OptionsCap")),
               wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      COptions(product.m_strFolder),
      m_product(product),
      m_prompt(prompt) {
    CreateControls();
    // Escape and the close box act as the Cancel button.
    SetEscapeId(OptionsId::kCancel);
    Bind(wxEVT_INIT_DIALOG, &COptionsDlg::OnInitDialog, this);
    Bind(wxEVT_CHAR_HOOK, &COptionsDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, &COptionsDlg::OnSave, this, OptionsId::kSave);
    Bind(wxEVT_BUTTON, &COptionsDlg::OnCancelButton, this, OptionsId::kCancel);
    Bind(wxEVT_CHOICE, &COptionsDlg::OnSelChangeTemplate, this, OptionsId::kTemplate);
    Bind(wxEVT_CHOICE, &COptionsDlg::OnSelChangeLargeMode, this, OptionsId::kLargeMode);
    m_staticPreview->Bind(wxEVT_PAINT, &COptionsDlg::OnPaintPreview, this);
}

COptionsDlg::~COptionsDlg() = default;

void COptionsDlg::CreateControls() {
    // Controls are made in template order, which is their tab order too.
    std::vector<TemplateControl> controls;
    for (const OptionsControlSpec& spec : kOptionsControls) {
        const wxString text = spec.textKey ? ToWx(m_product.GetText(spec.textKey)) : wxString();
        wxWindow* control = CreateControl(this, spec, text);
        if (spec.id == OptionsId::kLargeMode) {
            // The modes' texts in mode order, here already so that the list is as wide as they are.
            for (const char* key : {"DefaultImg", "ResizeImg", "NoImg"}) {
                static_cast<wxChoice*>(control)->Append(ToWx(m_product.GetText(key)));
            }
        }
        const char* nameKey = spec.nameKey ? spec.nameKey : spec.textKey;
        if (nameKey) SetAccessibleName(control, wxString::FromUTF8(m_product.GetText(nameKey)));
        const wxSize least = LeastSize(control, spec);
        // The text edits also take what their row leaves free.
        LayoutRole role = LayoutRole::kControl;
        if (spec.kind == OptionsControlKind::kGroupBox) role = LayoutRole::kGroupBox;
        if (spec.kind == OptionsControlKind::kTextEdit ||
            spec.kind == OptionsControlKind::kPasswordEdit) {
            role = LayoutRole::kEdit;
        }
        controls.push_back(
            {control, DialogRect{spec.x, spec.y, spec.width, spec.height}, least, role});
    }
    // The preview frame ends a unit short of the group boxes below it and follows them too.
    const int unit = ConvertDialogToPixels(wxSize(1, 1)).x;
    PlaceFittedTemplate(this, controls, wxSize(kOptionsDialogWidth, kOptionsDialogHeight), unit);
    CentreOnParent();

    m_btnPrivate = wxStaticCast(FindWindow(OptionsId::kPrivate), wxCheckBox);
    m_editLargeWidth = wxStaticCast(FindWindow(OptionsId::kLargeWidth), wxTextCtrl);
    m_editLargeQuality = wxStaticCast(FindWindow(OptionsId::kLargeQuality), wxTextCtrl);
    m_editLargeHeight = wxStaticCast(FindWindow(OptionsId::kLargeHeight), wxTextCtrl);
    m_comboLargeMode = wxStaticCast(FindWindow(OptionsId::kLargeMode), wxChoice);
    m_staticPreview = FindWindow(OptionsId::kPreview);
    m_comboTemplate = wxStaticCast(FindWindow(OptionsId::kTemplate), wxChoice);
    m_editRows = wxStaticCast(FindWindow(OptionsId::kRows), wxTextCtrl);
    m_editCols = wxStaticCast(FindWindow(OptionsId::kCols), wxTextCtrl);
    m_editThumbWidth = wxStaticCast(FindWindow(OptionsId::kThumbWidth), wxTextCtrl);
    m_editThumbHeight = wxStaticCast(FindWindow(OptionsId::kThumbHeight), wxTextCtrl);
    m_editThumbQuality = wxStaticCast(FindWindow(OptionsId::kThumbQuality), wxTextCtrl);
    m_editMediumWidth = wxStaticCast(FindWindow(OptionsId::kMediumWidth), wxTextCtrl);
    m_editMediumHeight = wxStaticCast(FindWindow(OptionsId::kMediumHeight), wxTextCtrl);
    m_editMediumQuality = wxStaticCast(FindWindow(OptionsId::kMediumQuality), wxTextCtrl);
    m_editUrl = wxStaticCast(FindWindow(OptionsId::kUrl), wxTextCtrl);
    m_editEmail = wxStaticCast(FindWindow(OptionsId::kEmail), wxTextCtrl);
    m_editPassword = wxStaticCast(FindWindow(OptionsId::kPassword), wxTextCtrl);
    m_btnSave = wxStaticCast(FindWindow(OptionsId::kSave), wxButton);
    m_btnCancel = wxStaticCast(FindWindow(OptionsId::kCancel), wxButton);
}

std::array<wxTextCtrl*, 11> COptionsDlg::NumberEdits() const {
    // In the order of the number rules.
    return {m_editThumbWidth,   m_editThumbHeight,   m_editThumbQuality, m_editMediumWidth,
            m_editMediumHeight, m_editMediumQuality, m_editLargeWidth,   m_editLargeHeight,
            m_editLargeQuality, m_editRows,          m_editCols};
}

void COptionsDlg::OnInitDialog(wxInitDialogEvent& event) {
    const std::array<wxTextCtrl*, 11> edits = NumberEdits();
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i]->ChangeValue(
            ToWx(CProductClient::IntToString(this->*kOptionsNumberRules[i].field)));
    }
    m_editUrl->ChangeValue(ToWx(m_strUrl));
    m_editEmail->ChangeValue(ToWx(m_strEmail));
    m_editPassword->ChangeValue(ToWx(m_strPassword));
    m_btnPrivate->SetValue(m_bPrivate != 0);

    const bool modeKnown = m_nLargeMode >= 0 && m_nLargeMode < 3;
    m_comboLargeMode->SetSelection(modeKnown ? m_nLargeMode : wxNOT_FOUND);
    EnableLargeEdits(m_nLargeMode == 1);

    // The names in the list's own (byte-wise) order, so that a position means the same name here
    // and in GetTemplateName.
    m_comboTemplate->Clear();
    for (const std::string& name : m_listTemplates) m_comboTemplate->Append(ToWx(name));
    const bool templateKnown =
        m_nTemplate >= 0 && static_cast<size_t>(m_nTemplate) < m_listTemplates.size();
    m_comboTemplate->SetSelection(templateKnown ? m_nTemplate : wxNOT_FOUND);
    ShowTemplatePreview();
    event.Skip();
}

void COptionsDlg::OnSave(wxCommandEvent&) {
    // The record changes only once the file holds the new values.
    COptions record = *this;
    const std::array<wxTextCtrl*, 11> edits = NumberEdits();
    for (size_t i = 0; i < edits.size(); ++i) {
        StoreOptionsNumber(record, kOptionsNumberRules[i], edits[i]->GetValue().utf8_string());
    }
    record.m_strUrl = m_editUrl->GetValue().utf8_string();
    record.m_strEmail = m_editEmail->GetValue().utf8_string();
    record.m_strPassword = m_editPassword->GetValue().utf8_string();
    record.m_nTemplate = m_comboTemplate->GetSelection();
    record.m_nLargeMode = m_comboLargeMode->GetSelection();
    record.m_bPrivate = m_btnPrivate->GetValue() ? 1 : 0;
    const Status saved = record.SaveOptions();
    if (!saved.ok()) {
        // Nothing typed is lost: the dialog stays open as it is.
        m_prompt.Show("Can't save the options.\n" + saved.error().message, PromptStyle::kOkWarning);
        return;
    }
    static_cast<COptions&>(*this) = record;
    EndDialogWith(wxID_OK);
}

void COptionsDlg::OnCancelButton(wxCommandEvent&) {
    EndDialogWith(wxID_CANCEL);
}

void COptionsDlg::OnSelChangeLargeMode(wxCommandEvent&) {
    EnableLargeEdits(m_comboLargeMode->GetSelection() == 1);
}

void COptionsDlg::OnSelChangeTemplate(wxCommandEvent&) {
    ShowTemplatePreview();
}

void COptionsDlg::EnableLargeEdits(bool enable) {
    m_editLargeWidth->Enable(enable);
    m_editLargeHeight->Enable(enable);
    m_editLargeQuality->Enable(enable);
}

void COptionsDlg::EndDialogWith(int returnCode) {
    SetReturnCode(returnCode);
    if (IsModal()) {
        EndModal(returnCode);
    } else {
        Hide();
    }
}

void COptionsDlg::OnCharHook(wxKeyEvent& event) {
    // Enter closes the dialog as OK without storing anything, unless it presses a focused button.
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !wxDynamicCast(FindFocus(), wxButton)) {
        EndDialogWith(wxID_OK);
        return;
    }
    event.Skip();
}

void COptionsDlg::ShowTemplatePreview() {
    const int selection = m_comboTemplate->GetSelection();
    const std::string name =
        selection >= 0 && static_cast<size_t>(selection) < m_listTemplates.size()
            ? m_listTemplates[static_cast<size_t>(selection)]
            : std::string();
    const wxSize frame = m_staticPreview->GetClientSize();
    if (name != m_previewName || frame != m_previewFrameSize || name.empty()) {
        m_previewName = name;
        m_previewFrameSize = frame;
        m_previewBitmap = name.empty() ? wxBitmap() : LoadPreview(name, frame, m_previewPosition);
    }
    m_staticPreview->Refresh();
    m_staticPreview->Update();
}

wxBitmap COptionsDlg::LoadPreview(const std::string& name, const wxSize& frame,
                                  wxPoint& position) const {
    const Result<std::string> jpeg = ReadRegularFile(m_strFolder + "html/" + name + "/preview.jpg",
                                                     kMaxPreviewBytes, LongerFile::kRefuse);
    if (!jpeg.ok()) return {};
    CJpegCodec codec;
    const Result<JpegInfo> info = codec.ReadInfo(jpeg.value());
    if (!info.ok()) return {};
    const LayoutRect place =
        PlacePhotoInPreview(info.value().width, info.value().height, frame.x, frame.y);
    if (place.width <= 0 || place.height <= 0) return {};
    const Result<RgbImage> decoded = codec.Decode(jpeg.value(), place.width, place.height);
    if (!decoded.ok()) return {};
    CImageScaler scaler;
    const Result<RgbImage> scaled = scaler.Scale(decoded.value(), place.width, place.height);
    if (!scaled.ok()) return {};
    wxImage image(place.width, place.height, false);
    std::copy(scaled.value().pixels.begin(), scaled.value().pixels.end(), image.GetData());
    position = wxPoint(place.x, place.y);
    return wxBitmap(image);
}

void COptionsDlg::OnPaintPreview(wxPaintEvent&) {
    wxPaintDC dc(m_staticPreview);
    if (m_previewBitmap.IsOk()) dc.DrawBitmap(m_previewBitmap, m_previewPosition);
}
