// The image button's state handling and its drawing, step by step: frame, bitmap, check mark,
// arrow, caption, focus decoration.
#include "ImageButton.h"

#include <algorithm>
#include <map>

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "AccessibleName.h"

namespace {

// The width of a window's caption buttons, which sizes the check-box and radio marks.
constexpr int kCaptionButtonWidth = 18;
// A press within this many pixels of the right edge hits the split part.
constexpr int kSplitHitWidth = 18;
// The split part's pushed-in frame covers this many pixels at the right.
constexpr int kSplitFrameWidth = 14;
// The padding in pixels around the content; the best size adds it on every side, so a 16 x 16
// bitmap with no text asks for 26 x 26.
constexpr int kMargin = 5;

// Colours are read from the system settings on each call, so every paint uses the current theme's
// colours.
wxColour Sys(wxSystemColour colour) {
    return wxSystemSettings::GetColour(colour);
}

// Buttons of each named group; a button is in at most one.
std::map<std::string, std::vector<CImageButton*>>& Groups() {
    // Built on first use; it holds raw pointers to live buttons, so each button takes itself out
    // in its destructor.
    static std::map<std::string, std::vector<CImageButton*>> groups;
    return groups;
}
// Counts buttons from Init to their destructor; the group map is emptied when the count reaches
// zero.
int g_liveButtons = 0;

// A horizontal or vertical run of pixels from (x1, y1) to (x2, y2), the end excluded, filled as a
// rectangle so that it covers whole pixels.
void Line(wxDC& dc, const wxColour& colour, int x1, int y1, int x2, int y2) {
    // With no pen only the fill is drawn, so a run is exactly one pixel thick and covers no
    // outline pixel.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    // A horizontal run needs x2 > x1, so x1 = 4, x2 = 4 draws nothing; otherwise a vertical run at
    // x1 is drawn when y2 > y1.
    if (y1 == y2) {
        if (x2 > x1) dc.DrawRectangle(x1, y1, x2 - x1, 1);
    } else if (y2 > y1) {
        dc.DrawRectangle(x1, y1, 1, y2 - y1);
    }
}

// A one-pixel 3-D rectangle: `topLeft` along the top and left, `bottomRight` along the others.
void Draw3dRect(wxDC& dc, const wxRect& rect, const wxColour& topLeft,
                const wxColour& bottomRight) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // The last pixel column and row inside; for a 10 x 6 rectangle at (0, 0) they are 9 and 5.
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    // The top-left colour stops one pixel short at each end, so the other colour owns three
    // corners: top row x 0-8, left column y 0-4, right column y 0-5, bottom row x 0-8.
    Line(dc, topLeft, rect.x, rect.y, right, rect.y);
    Line(dc, topLeft, rect.x, rect.y, rect.x, bottom);
    Line(dc, bottomRight, right, rect.y, right, bottom + 1);
    Line(dc, bottomRight, rect.x, bottom, right, bottom);
}

void Fill(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

// The classic push-button frame: raised, pushed in (pressed) or sunken and dithered (checked).
void DrawPushFrame(wxDC& dc, const wxRect& rect, bool checked, bool pushed) {
    // The second ring, one pixel inside the outer one, makes the frame two pixels deep.
    const wxRect inner = wxRect(rect).Deflate(1);
    if (checked) {
        const wxColour face = Sys(wxSYS_COLOUR_BTNFACE);
        const wxColour light = Sys(wxSYS_COLOUR_BTNHIGHLIGHT);
        Fill(dc, rect, face);
        // The checked interior is a half-tone of face and highlight.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(light));
        const wxRect area = wxRect(rect).Deflate(2);
        for (int y = area.y; y < area.y + area.height; ++y) {
            // Every other pixel, the start moving by one each row, gives a checkerboard: with
            // area.x = 2, row 2 starts at x 2 and row 3 at x 3.
            for (int x = area.x + ((y + area.x) & 1); x < area.x + area.width; x += 2)
                dc.DrawRectangle(x, y, 1, 1);
        }
        // Shadow at the top-left and highlight at the bottom-right make both rings read as sunken.
        Draw3dRect(dc, rect, Sys(wxSYS_COLOUR_BTNSHADOW), Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
        Draw3dRect(dc, inner, Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_3DLIGHT));
        return;
    }
    Fill(dc, rect, Sys(wxSYS_COLOUR_BTNFACE));
    if (pushed) {
        // Pressed, both rings are dark all round, so the face looks pushed flat.
        Draw3dRect(dc, rect, Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_3DDKSHADOW));
        Draw3dRect(dc, inner, Sys(wxSYS_COLOUR_BTNSHADOW), Sys(wxSYS_COLOUR_BTNSHADOW));
    } else {
        // Unpressed, light top-left and dark bottom-right rings make the face stand out.
        Draw3dRect(dc, rect, Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_3DDKSHADOW));
        Draw3dRect(dc, inner, Sys(wxSYS_COLOUR_3DLIGHT), Sys(wxSYS_COLOUR_BTNSHADOW));
    }
}

// The split part's pushed-in frame over the rightmost pixels, its bottom raised by one pixel.
void DrawSplitFrame(wxDC& dc, const wxSize& size) {
    // Uses the checked (dithered, sunken) look; on a 60 x 24 button it covers x 46-59 and y 0-22.
    DrawPushFrame(dc, wxRect(size.x - kSplitFrameWidth, 0, kSplitFrameWidth, size.y - 1), true,
                  false);
}

// The radio mark: a sunken circle, filled with the window colour (the face while pressed or
// disabled), with a dot while checked. The generic renderer has none.
void DrawRadioMark(wxDC& dc, const wxRect& mark, bool checked, bool pressed, bool disabled) {
    // The mark is square, so its width alone gives the radius: a 13-pixel side gives a radius of 6
    // and the centre 6 pixels in.
    const wxPoint centre(mark.x + mark.width / 2, mark.y + mark.height / 2);
    const int radius = mark.width / 2;
    dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(Sys(pressed || disabled ? wxSYS_COLOUR_BTNFACE : wxSYS_COLOUR_WINDOW)));
    dc.DrawCircle(centre, radius);
    if (!checked) return;
    const wxColour dot = Sys(disabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT);
    dc.SetPen(wxPen(dot));
    dc.SetBrush(wxBrush(dot));
    // The dot is a third of the radius, never under one pixel: radius 6 gives a dot of radius 2.
    dc.DrawCircle(centre, std::max(1, radius / 3));
}

// A bitmap made of `colour` where `mask` is set and transparent elsewhere.
wxBitmap MaskBitmap(const std::vector<bool>& mask, int width, int height, const wxColour& colour) {
    wxImage image(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            // The mask is read row by row at y * width + x, so it must hold at least width x
            // height entries, as SetBitmap builds m_darkPixels.
            image.SetAlpha(x, y, mask[static_cast<size_t>(y) * width + x] ? 255 : 0);
        }
    }
    return wxBitmap(image);
}

// Word wrapping for the multi-line caption: whole words per line, a word too long for a line cut
// with an ellipsis.
std::vector<wxString> WrapWords(wxDC& dc, const wxString& text, int width) {
    std::vector<wxString> lines;
    wxString line;
    // '\0' as the escape character turns escaping off, so backslashes in the caption stay as they
    // are.
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        const wxString candidate = line.empty() ? word : line + " " + word;
        // The first word of a line is taken even when it is too wide; the check below then cuts
        // it.
        if (line.empty() || dc.GetTextExtent(candidate).x <= width) {
            line = candidate;
        } else {
            lines.push_back(line);
            line = word;
        }
        // A line that still overflows can only hold one word; it is cut with an ellipsis and the
        // next word starts a fresh line.
        if (dc.GetTextExtent(line).x > width) {
            lines.push_back(wxControl::Ellipsize(line, dc, wxELLIPSIZE_END, width));
            line.clear();
        }
    }
    // An empty text still yields one empty line, so callers always have a line to measure and
    // draw.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// Init runs before any Create, so two-step creation is counted as well.
CImageButton::CImageButton() {
    Init();
}

CImageButton::CImageButton(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxPoint& pos, const wxSize& size) {
    // Init comes first so the counter and text colour are set before Create paints or sizes
    // anything.
    Init();
    Create(parent, id, label, pos, size);
}

CImageButton::~CImageButton() {
    // Leaving first removes this pointer from the group, so no other button can uncheck it after
    // it is gone.
    LeaveGroup();
    if (--g_liveButtons == 0) Groups().clear();
}

void CImageButton::Init() {
    ++g_liveButtons;
    // The text colour is taken once, at creation; the other colours are read at each paint.
    m_crText = Sys(wxSYS_COLOUR_BTNTEXT);
}

bool CImageButton::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                          const wxPoint& pos, const wxSize& size) {
    // No native border: the button draws every frame itself, and a full repaint on resize keeps
    // the centred content in place.
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // The paint handler fills the whole client area itself, so the toolkit erases nothing first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base SetLabel is used because this class's own SetLabel would update accessibility and
    // repaint before the setup is done.
    wxControl::SetLabel(label);
    Bind(wxEVT_PAINT, &CImageButton::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, &CImageButton::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CImageButton::OnFocusChange, this);
    Bind(wxEVT_LEFT_DOWN, &CImageButton::OnLeftDown, this);
    // The second press of a double click comes as a double-click event alone; it is no press of
    // its own, so a double click clicks once.
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    Bind(wxEVT_LEFT_UP, &CImageButton::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CImageButton::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CImageButton::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CImageButton::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CImageButton::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CImageButton::OnKeyUp, this);
    // Unset parts of `size` come from DoGetBestClientSize.
    SetInitialSize(size);
    // Runs after Create because UpdateAccessibility does nothing while there is no native handle.
    UpdateAccessibility();
    return true;
}

void CImageButton::Repaint() {
    Refresh(true);
}

void CImageButton::SetStyle(int style) {
    // Every look flag is cleared first, so the switch sets exactly those of the new style.
    m_bArrow = m_bSplit = m_bNoFrame = m_bHoverLook = m_bLinkLook = false;
    // Outside 0-11 the flags stay off and the old style number, check state and cursor are kept.
    if (style < 0 || style > 11) return;
    // Styles 1, 7, 9 and 10 set no look flag; 9 and 10 are recognised by their number when
    // drawing.
    switch (style) {
        case 0:
            m_bNoFrame = true;
            break;
        case 2:
        case 8:
            m_bHoverLook = true;
            break;
        case 3:
            m_bArrow = true;
            break;
        case 4:
            m_bHoverLook = m_bArrow = true;
            break;
        case 5:
            m_bSplit = true;
            break;
        case 6:
            m_bHoverLook = m_bSplit = true;
            break;
        case 11:
            m_bLinkLook = true;
            break;
        default:
            break;
    }
    m_nStyle = style;
    // Only styles 7 and 8 keep their checked state; any other style starts unchecked.
    if (style != 7 && style != 8) m_bChecked = false;
    SetCursor(m_bLinkLook ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    UpdateAccessibility();
    Repaint();
}

void CImageButton::SetAlign(int align) {
    m_bTextShown = m_bTextCentered = m_bTextMultiline = false;
    // Outside 0-3 the text is hidden, m_nAlign keeps its old value and nothing is repainted.
    if (align < 0 || align > 3) return;
    // 0 hides the text, 1 puts it left, 2 centres it and 3 wraps it over several lines.
    m_bTextShown = align != 0;
    m_bTextCentered = align == 2;
    m_bTextMultiline = align == 3;
    m_nAlign = align;
    Repaint();
}

void CImageButton::SetBitmap(const wxBitmap& bitmap, const wxColour& transparent) {
    // Cleared first, so an invalid bitmap leaves the button with none and its best size drops the
    // bitmap.
    m_bitmap = wxBitmap();
    m_darkPixels.clear();
    if (bitmap.IsOk()) {
        const wxImage source = bitmap.ConvertToImage();
        const int width = source.GetWidth();
        const int height = source.GetHeight();
        wxImage image(width, height);
        image.InitAlpha();
        m_darkPixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int r = source.GetRed(x, y);
                const int g = source.GetGreen(x, y);
                const int b = source.GetBlue(x, y);
                // A pixel is see-through when the source already has it transparent or it exactly
                // matches `transparent`.
                const bool masked =
                    source.IsTransparent(x, y) ||
                    (r == transparent.Red() && g == transparent.Green() && b == transparent.Blue());
                image.SetRGB(x, y, r, g, b);
                image.SetAlpha(x, y, masked ? 0 : 255);
                // A one-bit copy takes the nearer of black and white; masked pixels count as
                // white (the transparent colour is light: magenta is nearer white than black).
                const int toBlack = r * r + g * g + b * b;
                const int toWhite =
                    (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
                m_darkPixels[static_cast<size_t>(y) * width + x] =
                    !source.IsTransparent(x, y) && toBlack < toWhite;
            }
        }
        m_bitmap = wxBitmap(image);
    }
    Repaint();
}

void CImageButton::SetCheck(bool checked) {
    // Buttons of a non-check style ignore the call and keep their state.
    if (!IsCheckStyle()) return;
    m_bChecked = checked;
    // Checking one button unchecks the others of its group; unchecking touches no other button.
    if (checked && !m_strGroup.empty()) {
        for (CImageButton* other : Groups()[m_strGroup]) {
            if (other != this && other->m_bChecked) {
                other->m_bChecked = false;
                other->Repaint();
            }
        }
    }
    Repaint();
}

void CImageButton::SetFocusStyle(int focusStyle) {
    m_nFocusStyle = focusStyle;
    Repaint();
}

void CImageButton::SetDefaultFrame(bool isDefault) {
    m_bDefault = isDefault;
    Repaint();
}

void CImageButton::JoinGroup(const std::string& group) {
    // A button is in at most one group, so it leaves the old one first; an empty name only leaves.
    LeaveGroup();
    if (group.empty()) return;
    m_strGroup = group;
    Groups()[group].push_back(this);
}

void CImageButton::LeaveGroup() {
    if (m_strGroup.empty()) return;
    auto found = Groups().find(m_strGroup);
    if (found != Groups().end()) {
        std::erase(found->second, this);
        // An emptied group is removed so the map keeps no empty entries.
        if (found->second.empty()) Groups().erase(found);
    }
    m_strGroup.clear();
}

void CImageButton::SetLabel(const wxString& label) {
    wxControl::SetLabel(label);
    UpdateAccessibility();
    Repaint();
}

void CImageButton::DoSetToolTip(wxToolTip* tip) {
    wxControl::DoSetToolTip(tip);
    UpdateAccessibility();
}

void CImageButton::UpdateAccessibility() {
    // Before Create there is no native widget to name.
    if (GetHandle() == nullptr) return;
    wxString name = GetLabel();
    // The label is the name; only an empty label falls back to the tooltip text.
    if (name.empty() && GetToolTip() != nullptr) name = GetToolTip()->GetTip();
    AccessibleRole role = AccessibleRole::kPushButton;
    if (m_nStyle == 9) role = AccessibleRole::kCheckBox;
    if (m_nStyle == 10) role = AccessibleRole::kRadioButton;
    SetAccessibleName(this, name, role);
}

wxSize CImageButton::DoGetBestClientSize() const {
    // With a 16 x 16 bitmap and a 40 x 14 caption: 26 x 26, then x = 26 + 40 + 5 = 71 and y =
    // max(26, 24) = 26.
    wxSize size(2 * kMargin, 2 * kMargin);
    if (m_bitmap.IsOk()) size += m_bitmap.GetSize();
    if (m_bTextShown && !GetLabel().empty()) {
        const wxSize text = GetTextExtent(GetLabel());
        size.x += text.x + kMargin;
        size.y = std::max(size.y, text.y + 2 * kMargin);
    }
    return size;
}

// ---- state ----

ImageButtonDrawState CImageButton::LiveState() const {
    ImageButtonDrawState state;
    // A mouse press counts only while the cursor is still inside; a held Space counts wherever the
    // mouse is.
    state.pressed = (m_mouseDown && m_mouseInside) || m_keyDown;
    state.disabled = !IsThisEnabled();
    state.focused = HasFocus();
    return state;
}

void CImageButton::Click() {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // GetInt() is 1 when the button is checked, read after the checked state has been updated.
    click.SetInt(m_bChecked ? 1 : 0);
    // A command event, so it propagates up to the parent's handlers.
    ProcessWindowEvent(click);
}

void CImageButton::OnPaint(wxPaintEvent&) {
    // Buffered so the layered drawing below doesn't flicker.
    wxAutoBufferedPaintDC dc(this);
    PaintButton(dc, GetClientSize(), LiveState());
}

void CImageButton::OnFocusChange(wxFocusEvent& event) {
    Repaint();
    event.Skip();
}

void CImageButton::OnLeftDown(wxMouseEvent& event) {
    m_bSplitPressed = false;
    if (m_bSplit) {
        // Compared in screen coordinates against the window's whole rectangle, border included.
        const wxRect window = GetScreenRect();
        const wxPoint point = ClientToScreen(event.GetPosition());
        // A window 100 pixels wide at screen x 200 has GetRight() 299, so a press at x 282-299
        // hits the split part.
        if (point.x >= window.GetRight() + 1 - kSplitHitWidth && point.x <= window.GetRight())
            m_bSplitPressed = true;
    }
    m_mouseDown = true;
    m_mouseInside = true;
    // The capture keeps the release coming here even when it happens outside the button.
    if (!HasCapture()) CaptureMouse();
    if (AcceptsFocus()) SetFocus();
    Repaint();
}

void CImageButton::OnLeftUp(wxMouseEvent& event) {
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    const bool wasDown = m_mouseDown;
    m_mouseDown = false;
    if (HasCapture()) ReleaseMouse();
    // Only a press that began here and ends inside clicks; a release outside cancels it.
    if (wasDown && inside) {
        // The new checked state is set before the click, so the owner sees it.
        if (IsCheckStyle()) SetCheck(m_nStyle == 10 || !m_strGroup.empty() ? true : !m_bChecked);
        Click();
    }
    m_bSplitPressed = false;
    Repaint();
}

void CImageButton::OnMotion(wxMouseEvent& event) {
    // The first motion starts hover tracking, which makes the hover-look frame appear.
    if (m_bHoverLook && !m_bTracking) {
        m_bTracking = true;
        Repaint();
    }
    // While held, dragging out of the button shows it raised and dragging back shows it pressed,
    // without releasing it.
    if (m_mouseDown) {
        const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
        if (inside != m_mouseInside) {
            m_mouseInside = inside;
            Repaint();
        }
    }
    event.Skip();
}

void CImageButton::OnLeave(wxMouseEvent& event) {
    // Only a hover-look button asked to hear of the mouse leaving.
    if (m_bTracking) {
        m_bTracking = false;
        m_bSplitPressed = false;
        Repaint();
    }
    event.Skip();
}

void CImageButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // A lost capture cancels the press without a click.
    m_mouseDown = false;
    m_bSplitPressed = false;
    Repaint();
}

void CImageButton::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE) {
        // Key repeat sends more key-down events; the flag ignores them, and Space is consumed
        // either way.
        if (!m_keyDown) {
            m_keyDown = true;
            Repaint();
        }
        return;
    }
    event.Skip();
}

void CImageButton::OnKeyUp(wxKeyEvent& event) {
    // A Space release clicks only when its press was seen here.
    if (event.GetKeyCode() == WXK_SPACE && m_keyDown) {
        m_keyDown = false;
        if (IsCheckStyle()) SetCheck(m_nStyle == 10 || !m_strGroup.empty() ? true : !m_bChecked);
        Click();
        Repaint();
        return;
    }
    event.Skip();
}

// ---- drawing ----

bool CImageButton::ShiftsWhenPressed(const ImageButtonDrawState& state) const {
    // Content moves one pixel down and right when pressed, except for frameless, check box, radio
    // and link styles or a press on the split part.
    return state.pressed && m_nStyle != 0 && m_nStyle != 9 && m_nStyle != 10 && m_nStyle != 11 &&
           !m_bSplitPressed;
}

void CImageButton::PaintButton(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state) {
    // The face fill covers the whole area first, since no background is erased.
    Fill(dc, wxRect(size), Sys(wxSYS_COLOUR_BTNFACE));
    dc.SetFont(GetFont());
    DrawFrame(dc, size, state);
    // `right` is where the next element begins: after the bitmap, then after the check mark.
    int right = DrawBitmap(dc, size, state);
    if (m_nStyle == 9 || m_nStyle == 10) right = DrawCheckMark(dc, size, state, right);
    if (m_nStyle >= 3 && m_nStyle <= 6) DrawArrow(dc, size, state);
    // With no caption the focus rectangle runs to the right edge.
    int captionRight = size.x;
    if (m_bTextShown) captionRight = DrawCaption(dc, size, state, right);
    DrawFocus(dc, size, state, right, captionRight);
}

void CImageButton::DrawFrame(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state) {
    if (m_nStyle == 9 || m_nStyle == 10 || m_nStyle == 0 || m_nStyle == 11) return;
    if (m_bNoFrame || m_bLinkLook) return;
    // An unchecked hover-look button has no frame until the mouse is over it, then a one-pixel
    // one.
    if (m_bHoverLook && !m_bChecked) {
        if (!m_bTracking) return;
        Fill(dc, wxRect(size), Sys(wxSYS_COLOUR_BTNFACE));
        const wxColour light = Sys(wxSYS_COLOUR_BTNHIGHLIGHT);
        const wxColour shadow = Sys(wxSYS_COLOUR_BTNSHADOW);
        if (state.pressed) {
            Draw3dRect(dc, wxRect(size), shadow, light);
        } else {
            Draw3dRect(dc, wxRect(size), light, shadow);
        }
        if (m_nStyle == 6 && m_bSplitPressed) DrawSplitFrame(dc, size);
        return;
    }
    // A split button never pushes its whole frame; only the split part gets the sunken frame.
    const bool pushed = !m_bChecked && state.pressed && !m_bSplit;
    DrawPushFrame(dc, wxRect(size), m_bChecked, pushed);
    if (m_bSplit && m_bSplitPressed) DrawSplitFrame(dc, size);
}

int CImageButton::DrawBitmap(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state) {
    if (!m_bitmap.IsOk()) return 0;
    const int width = m_bitmap.GetWidth();
    const int height = m_bitmap.GetHeight();
    // The bitmap sits at the margin when text or a mark follows it, otherwise it is centred: 16
    // wide in a 40-wide button gives x = 12.
    int x = (m_bTextShown || m_nStyle == 9 || m_nStyle == 10) ? kMargin : (size.x - width) / 2;
    int y = (size.y - height) / 2;
    if (ShiftsWhenPressed(state)) {
        ++x;
        ++y;
    }
    // The disabled look embosses the dark pixels only: a highlight copy one pixel down-right, then
    // a shadow copy over it.
    if (state.disabled) {
        Fill(dc, wxRect(x, y, width, height), Sys(wxSYS_COLOUR_BTNFACE));
        dc.DrawBitmap(MaskBitmap(m_darkPixels, width, height, Sys(wxSYS_COLOUR_BTNHIGHLIGHT)),
                      x + 1, y + 1, true);
        dc.DrawBitmap(MaskBitmap(m_darkPixels, width, height, Sys(wxSYS_COLOUR_BTNSHADOW)), x, y,
                      true);
    } else {
        dc.DrawBitmap(m_bitmap, x, y, true);
    }
    return x + width;
}

int CImageButton::DrawCheckMark(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state,
                                int left) {
    // The mark is 13 pixels square; in a 24-high button it starts at y = (24 - 13) / 2 = 5.
    const int side = kCaptionButtonWidth - kMargin;
    const wxRect mark(left + kMargin, (size.y - side) / 2, side, side);
    int flags = 0;
    if (m_bChecked) flags |= wxCONTROL_CHECKED;
    if (state.pressed) flags |= wxCONTROL_PRESSED;
    if (state.disabled) flags |= wxCONTROL_DISABLED;
    if (m_nStyle == 9) {
        wxRendererNative::GetGeneric().DrawCheckBox(this, dc, mark, flags);
    } else {
        DrawRadioMark(dc, mark, m_bChecked, state.pressed, state.disabled);
    }
    return mark.GetRight() + 1;
}

void CImageButton::DrawArrow(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state) {
    const wxColour colour = Sys(state.disabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT);
    // The triangle rows are 5, 3 and 1 pixels wide, pointing down; on a 60 x 24 button it starts
    // at (50, 16).
    int x = size.x - 10;
    int y = size.y - 8;
    if (state.pressed || m_bSplitPressed) {
        ++x;
        ++y;
    }
    for (int row = 0; row < 3; ++row)
        Line(dc, colour, x + row, y + row, x + row + 5 - 2 * row, y + row);
    // A two-pixel groove from y 3 to size.y - 3 separates the split part while it is not pressed.
    if (m_bSplit && !m_bSplitPressed) {
        Draw3dRect(dc, wxRect(size.x - 15, 3, 2, size.y - 6), Sys(wxSYS_COLOUR_BTNSHADOW),
                   Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
    }
}

int CImageButton::DrawCaption(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state,
                              int left) {
    // Centred text takes no left margin; the arrow styles keep 6 pixels and the split styles 12
    // free at the right.
    int leftLimit = left + (m_bTextCentered ? 0 : kMargin);
    int rightLimit = size.x;
    if (m_nStyle == 3 || m_nStyle == 4) rightLimit -= 6;
    if (m_nStyle == 5 || m_nStyle == 6) rightLimit -= 12;
    // With no room left the caption is skipped, and its right limit still bounds the focus
    // rectangle.
    if (rightLimit <= leftLimit) return rightLimit;

    wxFont font = GetFont();
    if (m_nStyle == 11) font.SetUnderlined(true);
    dc.SetFont(font);
    const wxString text = GetLabel();
    // Measured in the whole client area, as the placement below expects.
    std::vector<wxString> lines;
    int textWidth = 0;
    int textHeight = 0;
    if (m_bTextMultiline) {
        lines = WrapWords(dc, text, size.x);
        for (const wxString& line : lines)
            textWidth = std::max(textWidth, dc.GetTextExtent(line).x);
        textHeight = dc.GetCharHeight() * static_cast<int>(lines.size());
        // Wrapped again for the room it is actually drawn in.
        lines = WrapWords(dc, text, rightLimit - leftLimit);
    } else {
        const wxSize extent = dc.GetTextExtent(text);
        textWidth = std::min(extent.x, size.x);
        textHeight = extent.y;
    }
    const int space = rightLimit - leftLimit;
    // With 80 pixels of room and text 50 wide, each side moves in by 15, leaving an area 50 wide.
    if (m_bTextCentered && space > textWidth) {
        leftLimit += (space - textWidth) / 2;
        rightLimit -= (space - textWidth) / 2;
    }
    wxRect area(leftLimit, (size.y - textHeight) / 2, rightLimit - leftLimit, textHeight);
    if (ShiftsWhenPressed(state)) area.Offset(1, 1);

    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(Sys(wxSYS_COLOUR_BTNFACE));
    const wxColour colour = m_nStyle == 11 ? wxColour(0, 0, 224) : m_crText;
    auto drawAt = [&](const wxRect& where, const wxColour& textColour) {
        dc.SetTextForeground(textColour);
        // Clipping keeps each copy of the text inside its area.
        wxDCClipper clip(dc, where);
        if (m_bTextMultiline) {
            int y = where.y;
            for (const wxString& line : lines) {
                dc.DrawText(line, where.x, y);
                y += dc.GetCharHeight();
            }
        } else {
            // A single line that is too long ends in an ellipsis so that it fits the area.
            const wxString shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, where.width);
            dc.DrawLabel(shown, where,
                         wxALIGN_CENTER_VERTICAL |
                             (m_bTextCentered ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_LEFT));
        }
    };
    // Disabled text is embossed: a highlight copy one pixel down-right, then grey text over it.
    if (state.disabled) {
        wxRect shifted = area;
        shifted.Offset(1, 1);
        drawAt(shifted, Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
        drawAt(area, Sys(wxSYS_COLOUR_GRAYTEXT));
    } else {
        drawAt(area, colour);
    }
    return rightLimit;
}

void CImageButton::DrawFocus(wxDC& dc, const wxSize& size, const ImageButtonDrawState& state,
                             int left, int right) {
    // Focus style 0 draws no focus cue and no default frame.
    if (m_nFocusStyle == 0) return;
    if (state.focused && m_nStyle != 0 && !m_bHoverLook) {
        // Inset 4 pixels from the content's right end, the caption's right limit and the top and
        // bottom: a 60 x 24 button with no bitmap or text gives (4, 4, 52, 16).
        const wxRect focus(left + 4, 4, right - 4 - (left + 4), size.y - 8);
        if (focus.width > 0 && focus.height > 0)
            wxRendererNative::GetGeneric().DrawFocusRect(this, dc, focus);
    }
    // Only a default button of style 1, 3 or 5 with focus style 2 gets the extra dark outer ring.
    if (m_nFocusStyle == 2 && m_bDefault && (m_nStyle == 1 || m_nStyle == 3 || m_nStyle == 5)) {
        const wxColour shadow = Sys(wxSYS_COLOUR_BTNSHADOW);
        // Unpressed, a shadow line inside the right and bottom edges makes the frame look deeper.
        if (!state.pressed) {
            Line(dc, shadow, size.x - 2, 1, size.x - 2, size.y - 1);
            Line(dc, shadow, 1, size.y - 2, size.x - 1, size.y - 2);
        }
        Draw3dRect(dc, wxRect(size), Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_3DDKSHADOW));
    }
}
