// A push button that draws itself: a bitmap with one transparent colour and an optional caption.
#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>

/// What a paint shows besides the button's own state.
struct ImageButtonDrawState {
    bool pressed = false;   ///< the button is held down (mouse inside, or the space bar)
    bool disabled = false;  ///< drawn as disabled: inactive frame, embossed bitmap, grey caption
    bool focused = false;   ///< has the keyboard focus (only a nonzero focus style shows it)
};

/// The application's self-drawn button, the same on every GTK theme. Twelve styles (SetStyle):
/// 0 no frame; 1 push frame; 2 flat, raised while hovered; 3 and 4 as 1 and 2 with a drop-down
/// arrow; 5 and 6 with a split arrow part; 7 check button; 8 check button with the hover look;
/// 9 check box; 10 radio button; 11 hyperlink look. Four alignments (SetAlign): 0 bitmap centred
/// and no caption; 1 caption after the bitmap, cut with an ellipsis; 2 caption centred in the space
/// after the bitmap; 3 caption wrapped at words.
///
/// The owner learns of clicks through the standard wxEVT_BUTTON with the button's id (GetInt():
/// the checked state); while it handles the click, IsSplitPressed() tells whether the press hit
/// the split part. The space bar clicks it too; Enter is the dialog's (the button is never the
/// default button), and a double click clicks once. Its accessible name is its caption, or its
/// tooltip text when the caption is empty, so a picture-only button keeps its action's name.
class CImageButton : public wxControl {
public:
    /// Style 1, alignment 2, focus style 0, no bitmap, magenta as the transparent colour, the
    /// caption in the system's button-text colour.
    CImageButton();
    CImageButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CImageButton() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    /// Style 0 to 11 as listed above; any style but 7 and 8 clears the checked state. Another value
    /// only clears the five style flags (frame and arrows go), keeps the stored style and the
    /// checked state, and does not repaint.
    void SetStyle(int style);
    /// Alignment 0 to 3; another value only clears the caption flags (bitmap centred, no caption),
    /// without storing it or repainting.
    void SetAlign(int align);
    /// The bitmap and the colour of its pixels that are not drawn (an existing mask of the bitmap
    /// counts as well). An invalid bitmap draws none; the caption then starts at the left margin.
    void SetBitmap(const wxBitmap& bitmap, const wxColour& transparent = wxColour(255, 0, 255));
    /// Checked state of the check styles 7 to 10; other styles ignore it. In a group, checking one
    /// button unchecks the others.
    void SetCheck(bool checked);
    bool GetCheck() const { return m_bChecked; }
    /// 0 no focus decoration (the default), 1 a focus rectangle, 2 also a default-button frame.
    void SetFocusStyle(int focusStyle);
    /// Marks the button as the dialog's default button, for focus style 2's frame.
    void SetDefaultFrame(bool isDefault);
    /// Joins the named group (leaving any other); a click on a grouped button always checks it.
    void JoinGroup(const std::string& group);
    /// Leaves the button's group.
    void LeaveGroup();

    int GetStyle() const { return m_nStyle; }
    int GetAlign() const { return m_nAlign; }
    /// The last press hit the split part (styles 5 and 6); cleared after the click is handled.
    bool IsSplitPressed() const { return m_bSplitPressed; }
    /// The mouse is over a hover-look button (styles 2, 4, 6, 8).
    bool IsHovered() const { return m_bTracking; }

    /// Paints the whole button, background first, into `dc` at (0, 0) for a client area of `size`,
    /// in the button's own style, hover, split and checked state and the given draw state.
    void PaintButton(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state);

    void SetLabel(const wxString& label) override;
    bool AcceptsFocusFromKeyboard() const override { return true; }

protected:
    wxSize DoGetBestClientSize() const override;
    void DoSetToolTip(wxToolTip* tip) override;
    wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }

private:
    void Init();
    void Repaint();
    void UpdateAccessibility();
    bool IsCheckStyle() const { return m_nStyle >= 7 && m_nStyle <= 10; }
    bool ShiftsWhenPressed(const ImageButtonDrawState& state) const;
    ImageButtonDrawState LiveState() const;
    void Click();

    void OnPaint(wxPaintEvent& event);
    void OnFocusChange(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    void DrawFrame(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state);
    int DrawBitmap(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state);
    int DrawCheckMark(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state, int left);
    void DrawArrow(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state);
    int DrawCaption(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state, int left);
    void DrawFocus(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state, int left,
                   int right);

    int m_nStyle = 1;
    int m_nAlign = 2;
    int m_nFocusStyle = 0;
    wxColour m_crText;
    bool m_bTracking = false;
    bool m_bTextCentered = true;
    bool m_bTextMultiline = false;
    bool m_bChecked = false;
    bool m_bTextShown = true;
    bool m_bArrow = false;
    bool m_bSplit = false;
    bool m_bSplitPressed = false;
    bool m_bNoFrame = false;
    bool m_bHoverLook = false;
    bool m_bLinkLook = false;
    bool m_bDefault = false;
    std::string m_strGroup;

    wxBitmap m_bitmap;               ///< the bitmap with its transparent pixels as alpha 0
    std::vector<bool> m_darkPixels;  ///< the bitmap as one bit per pixel, for the embossed look
    bool m_mouseDown = false;
    bool m_mouseInside = false;
    bool m_keyDown = false;
};
