// The photo preview: the selected photo turned and fitted; clicks turn it.
#pragma once

#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/control.h>

#include "ControlEvents.h"
#include "PreviewPicture.h"

/// A grey, bordered area that shows one photo (ShowPhoto) or nothing (ShowEmpty). The photo is
/// decoded at a reduced scale, turned by its angle, fitted with its shape kept and placed as the
/// album preview places it; it is redrawn from memory on every paint and made again when the
/// control's size changes. A file that cannot be read shows the empty preview, with no message.
///
/// A left click sends EVT_TURN_ENTRY with -90 (counter-clockwise), a right click with 90
/// (clockwise); the mouse entering or leaving sends EVT_PREVIEW_HOVER, for the rotate cursor.
/// Its accessible name is its tooltip text, else its name.
class CPhotoPreview : public wxControl {
public:
    CPhotoPreview(wxWindow* parent, wxWindowID id = kPhotoPreviewId,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CPhotoPreview() override;

    /// Shows the photo at `path` turned clockwise by `angle` (90, 180, 270; others unturned).
    /// False, with the preview left empty, when it cannot be shown.
    bool ShowPhoto(const std::string& path, int angle);
    /// Shows nothing but the grey background.
    void ShowEmpty();
    /// The photo on show and its angle; "" when empty.
    const std::string& GetPhotoPath() const { return m_path; }
    int GetPhotoAngle() const { return m_angle; }
    /// Where the photo is drawn in client pixels (empty when none).
    wxRect GetPhotoRect() const;
    /// The drawn picture (invalid when empty).
    const wxBitmap& GetPhotoBitmap() const { return m_bitmap; }

    /// Sends EVT_TURN_ENTRY with 90 / -90, as the right and left clicks do.
    void RotateClockwise();
    void RotateCounterClockwise();

    /// The mouse is over the preview.
    bool IsHovered() const { return m_bHovered; }

    void SetName(const wxString& name) override;
    bool AcceptsFocus() const override { return false; }

protected:
    void DoSetToolTip(wxToolTip* tip) override;
    wxBorder GetDefaultBorder() const override { return wxBORDER_SUNKEN; }

private:
    void Render();
    void SetHovered(bool hovered);
    void UpdateAccessibility();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);

    std::unique_ptr<CPreviewPictureLoader> m_loader;
    std::string m_path;
    int m_angle = 0;
    wxBitmap m_bitmap;
    PreviewRect m_place;
    bool m_bHovered = false;
};
