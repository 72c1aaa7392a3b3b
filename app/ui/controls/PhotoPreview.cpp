// The photo preview's picture, paint and mouse handling.
#include "PhotoPreview.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "AccessibleName.h"

CPhotoPreview::CPhotoPreview(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
    : m_loader(std::make_unique<CPreviewPictureLoader>()) {
    Create(parent, id, pos, size, wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator,
           "Photo preview");
    // With the paint background style the system does not erase the window; OnPaint clears
    // everything through a buffered DC, which avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPhotoPreview::OnPaint, this);
    Bind(wxEVT_SIZE, &CPhotoPreview::OnSize, this);
    Bind(wxEVT_LEFT_UP, &CPhotoPreview::OnLeftUp, this);
    Bind(wxEVT_RIGHT_UP, &CPhotoPreview::OnRightUp, this);
    Bind(wxEVT_MOTION, &CPhotoPreview::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &CPhotoPreview::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CPhotoPreview::OnLeave, this);
    UpdateAccessibility();
}

CPhotoPreview::~CPhotoPreview() = default;

bool CPhotoPreview::ShowPhoto(const std::string& path, int angle) {
    // Path and angle stay stored even when loading fails, so GetPhotoPath still returns them and
    // each resize tries again.
    m_path = path;
    m_angle = angle;
    Render();
    return m_bitmap.IsOk();
}

void CPhotoPreview::ShowEmpty() {
    // With the path cleared, OnSize no longer renders.
    m_path.clear();
    m_angle = 0;
    m_bitmap = wxBitmap();
    m_place = {};
    Refresh();
}

wxRect CPhotoPreview::GetPhotoRect() const {
    if (!m_bitmap.IsOk()) return wxRect();
    return wxRect(m_place.x, m_place.y, m_place.width, m_place.height);
}

void CPhotoPreview::Render() {
    // The old picture is dropped first, so a failed load leaves the empty preview. The loader fits
    // the photo into the current client size.
    m_bitmap = wxBitmap();
    m_place = {};
    if (!m_path.empty()) {
        const wxSize box = GetClientSize();
        Result<PreviewPicture> picture = m_loader->Load(m_path, m_angle, box.x, box.y);
        if (picture.ok()) {
            RgbImage& pixels = picture.value().image;
            // wxImage takes the pixels as they are: 24-bit RGB, rows packed.
            wxImage image(pixels.width, pixels.height, pixels.pixels.data(), true);
            m_bitmap = wxBitmap(image);
            // The loader's placement, in client pixels, is used by OnPaint and GetPhotoRect.
            m_place = picture.value().place;
        }
    }
    Refresh();
}

void CPhotoPreview::RotateClockwise() {
    // Only a request is sent; the preview turns only when the owner calls ShowPhoto with a new
    // angle.
    wxCommandEvent turn(EVT_TURN_ENTRY);
    turn.SetInt(90);
    SendToOwner(this, turn);
}

void CPhotoPreview::RotateCounterClockwise() {
    wxCommandEvent turn(EVT_TURN_ENTRY);
    turn.SetInt(-90);
    SendToOwner(this, turn);
}

void CPhotoPreview::SetHovered(bool hovered) {
    // Events are sent only on a change, so repeated motion sends just one hover event.
    if (m_bHovered == hovered) return;
    m_bHovered = hovered;
    wxCommandEvent hover(EVT_PREVIEW_HOVER);
    hover.SetInt(hovered ? 1 : 0);
    SendToOwner(this, hover);
}

void CPhotoPreview::SetName(const wxString& name) {
    wxControl::SetName(name);
    UpdateAccessibility();
}

void CPhotoPreview::DoSetToolTip(wxToolTip* tip) {
    wxControl::DoSetToolTip(tip);
    UpdateAccessibility();
}

void CPhotoPreview::UpdateAccessibility() {
    const wxString tip = GetToolTip() != nullptr ? GetToolTip()->GetTip() : wxString();
    SetAccessibleName(this, tip.empty() ? GetName() : tip, AccessibleRole::kImage);
}

void CPhotoPreview::OnPaint(wxPaintEvent&) {
    // The background is the button-shadow grey. The bitmap is drawn without a mask, since it holds
    // plain RGB pixels.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.Clear();
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, m_place.x, m_place.y, false);
}

void CPhotoPreview::OnSize(wxSizeEvent& event) {
    // The photo is rendered again for the new size. Skip lets the default size handling run too.
    if (!m_path.empty()) Render();
    event.Skip();
}

void CPhotoPreview::OnLeftUp(wxMouseEvent& event) {
    RotateCounterClockwise();
    event.Skip();
}

void CPhotoPreview::OnRightUp(wxMouseEvent& event) {
    RotateClockwise();
    event.Skip();
}

void CPhotoPreview::OnMotion(wxMouseEvent& event) {
    // Motion also sets the hover flag, so hovering is noticed even when no enter event came.
    SetHovered(true);
    event.Skip();
}

void CPhotoPreview::OnEnter(wxMouseEvent& event) {
    SetHovered(true);
    event.Skip();
}

void CPhotoPreview::OnLeave(wxMouseEvent& event) {
    SetHovered(false);
    event.Skip();
}
