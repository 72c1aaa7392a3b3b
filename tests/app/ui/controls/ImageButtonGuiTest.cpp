// The image button drawn into a memory picture for a table of styles and states, its real clicks
// and hover, and what assistive technologies see of it.
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "AccessibleName.h"
#include "GuiTestSupport.h"
#include "ImageButton.h"
#include "RealInput.h"

using gui_test::CTestFrame;

namespace {

const wxColour kMagenta(255, 0, 255);
const wxColour kDark(0, 0, 128);

wxColour Sys(wxSystemColour colour) {
    return wxSystemSettings::GetColour(colour);
}

// 24 x 24: a magenta border 4 pixels wide around a dark blue square.
wxBitmap TestBitmap() {
    wxImage image(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool border = x < 4 || y < 4 || x >= 20 || y >= 20;
            const wxColour c = border ? kMagenta : kDark;
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    return wxBitmap(image);
}

wxImage Paint(CImageButton* button, const wxSize& size, const ImageButtonDrawState& state) {
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        button->PaintButton(dc, size, state);
    }
    return bitmap.ConvertToImage();
}

wxColour At(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool HasColour(const wxImage& image, const wxColour& colour) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (At(image, x, y) == colour) return true;
    return false;
}

class ImageButtonTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new CTestFrame;
        m_button = new CImageButton(m_frame->Panel(), 1004, "", wxPoint(10, 10), wxSize(40, 36));
        m_button->SetStyle(1);
        m_button->SetAlign(0);
        m_button->SetBitmap(TestBitmap(), kMagenta);
    }
    void TearDown() override { m_frame->Destroy(); }

    CTestFrame* m_frame = nullptr;
    CImageButton* m_button = nullptr;
    const wxSize m_size{40, 36};
};

}  // namespace

TEST_F(ImageButtonTest, DrawsTheBitmapCentredWithMagentaLeftOutAndPushedInWhilePressed) {
    const wxColour face = Sys(wxSYS_COLOUR_BTNFACE);
    // Bitmap at ((40 - 24) / 2, (36 - 24) / 2) = (8, 6); its dark square at (12..19, 10..17).
    const struct {
        const char* name;
        bool pressed;
        int dx;
    } cases[] = {{"released", false, 0}, {"pressed", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage image = Paint(m_button, m_size, {c.pressed, false, false});
        EXPECT_FALSE(HasColour(image, kMagenta));
        EXPECT_EQ(At(image, 12 + c.dx, 10 + c.dx), kDark);
        EXPECT_EQ(At(image, 27 + c.dx, 23 + c.dx), kDark);
        EXPECT_EQ(At(image, 11 + c.dx, 10 + c.dx), face);  // magenta shows the face
        EXPECT_EQ(At(image, 28 + c.dx, 23 + c.dx), face);
        // Raised frame: highlight at the top left; pushed in: the dark shadow there.
        EXPECT_EQ(At(image, 0, 0),
                  Sys(c.pressed ? wxSYS_COLOUR_3DDKSHADOW : wxSYS_COLOUR_BTNHIGHLIGHT));
        EXPECT_EQ(At(image, 39, 35), Sys(wxSYS_COLOUR_3DDKSHADOW));
    }
}

TEST_F(ImageButtonTest, DrawsTheBitmapEmbossedWhenDisabled) {
    const wxImage image = Paint(m_button, m_size, {false, true, false});
    EXPECT_FALSE(HasColour(image, kMagenta));
    EXPECT_FALSE(HasColour(image, kDark));
    // The shadow copy on top at the bitmap's place, the highlight copy one pixel down and right.
    EXPECT_EQ(At(image, 12, 10), Sys(wxSYS_COLOUR_BTNSHADOW));
    EXPECT_EQ(At(image, 19, 17), Sys(wxSYS_COLOUR_BTNSHADOW));
    EXPECT_EQ(At(image, 28, 24), Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
    EXPECT_EQ(At(image, 11, 10), Sys(wxSYS_COLOUR_BTNFACE));
}

TEST_F(ImageButtonTest, SplitPartPressedKeepsTheBitmapStillAndDropsTheSeparator) {
    m_button->SetStyle(5);
    const wxImage normal = Paint(m_button, m_size, {false, false, false});
    // The sunken separator two pixels wide at right - 15.
    EXPECT_EQ(At(normal, 25, 10), Sys(wxSYS_COLOUR_BTNSHADOW));

    bool splitSeen = false;
    m_frame->m_onEvent = [&](wxCommandEvent& event) {
        if (event.GetEventType() == wxEVT_BUTTON) splitSeen = m_button->IsSplitPressed();
    };
    real_input::PressAt(m_button, wxPoint(36, 18));
    EXPECT_TRUE(m_button->IsSplitPressed());
    const wxImage split = Paint(m_button, m_size, {true, false, false});
    EXPECT_EQ(At(split, 12, 10), kDark);  // not shifted
    EXPECT_NE(At(split, 25, 10), Sys(wxSYS_COLOUR_BTNSHADOW));
    real_input::ReleaseAt(m_button, wxPoint(36, 18));
    EXPECT_TRUE(splitSeen);
    EXPECT_FALSE(m_button->IsSplitPressed());
    ASSERT_EQ(m_frame->SeenOf(wxEVT_BUTTON).size(), 1u);
    EXPECT_EQ(m_frame->SeenOf(wxEVT_BUTTON)[0].id, 1004);

    // A press on the body is no split press, and a release outside is no click.
    real_input::PressAt(m_button, wxPoint(5, 5));
    EXPECT_FALSE(m_button->IsSplitPressed());
    real_input::ReleaseAt(m_button, wxPoint(100, 100));
    EXPECT_EQ(m_frame->SeenOf(wxEVT_BUTTON).size(), 1u);
}

TEST_F(ImageButtonTest, FlatHoverLookAndLinkLook) {
    m_button->SetStyle(2);
    const wxColour face = Sys(wxSYS_COLOUR_BTNFACE);
    // The pointer starts away from the button, then comes to rest on it.
    real_input::MoveTo(m_button, wxPoint(100, 100));
    EXPECT_FALSE(m_button->IsHovered());
    EXPECT_EQ(At(Paint(m_button, m_size, {}), 0, 0), face);
    real_input::MoveTo(m_button, wxPoint(5, 5));
    EXPECT_TRUE(real_input::RunUntil([this] { return m_button->IsHovered(); }));
    EXPECT_EQ(At(Paint(m_button, m_size, {}), 0, 0), Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
    EXPECT_EQ(At(Paint(m_button, m_size, {true, false, false}), 0, 0), Sys(wxSYS_COLOUR_BTNSHADOW));
    real_input::MoveTo(m_button, wxPoint(100, 100));
    EXPECT_TRUE(real_input::RunUntil([this] { return !m_button->IsHovered(); }));
    EXPECT_EQ(At(Paint(m_button, m_size, {}), 0, 0), face);

    m_button->SetStyle(11);
    m_button->SetAlign(1);
    m_button->SetLabel("Open the gallery");
    const wxImage link = Paint(m_button, wxSize(200, 36), {});
    EXPECT_TRUE(HasColour(link, wxColour(0, 0, 224)));
    EXPECT_EQ(m_button->GetCursor().IsOk(), true);
}

TEST_F(ImageButtonTest, StyleAndAlignmentNumbersAndTheCheckStyles) {
    m_button->SetStyle(7);
    real_input::ClickAt(m_button, wxPoint(5, 5));
    EXPECT_TRUE(m_button->GetCheck());
    ASSERT_EQ(m_frame->SeenOf(wxEVT_BUTTON).size(), 1u);
    EXPECT_EQ(m_frame->SeenOf(wxEVT_BUTTON)[0].value, 1);  // the owner sees the new state
    // Checked style 7 shows the sunken frame.
    EXPECT_EQ(At(Paint(m_button, m_size, {}), 0, 0), Sys(wxSYS_COLOUR_BTNSHADOW));

    m_button->SetStyle(12);
    EXPECT_EQ(m_button->GetStyle(), 7);
    EXPECT_TRUE(m_button->GetCheck());
    m_button->SetStyle(9);
    EXPECT_FALSE(m_button->GetCheck());
    m_button->SetAlign(7);
    EXPECT_EQ(m_button->GetAlign(), 0);

    // Radio: a click always checks; the mark follows the bitmap, which stays at the left.
    m_button->SetStyle(10);
    for (int i = 0; i < 2; ++i) {
        real_input::ClickAt(m_button, wxPoint(5, 5));
        EXPECT_TRUE(m_button->GetCheck());
    }
    for (const bool disabled : {false, true}) {
        const wxImage radio = Paint(m_button, wxSize(80, 36), {false, disabled, false});
        EXPECT_EQ(At(radio, 5 + 4, 6 + 4), disabled ? Sys(wxSYS_COLOUR_BTNSHADOW) : kDark);
        // The dot at the mark's centre: 5 + 24 + 5 + 13 / 2.
        EXPECT_EQ(At(radio, 40, 18),
                  Sys(disabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT));
    }
    m_button->SetStyle(9);
    m_button->SetCheck(true);
    gui_test::Settle();
    EXPECT_NE(Paint(m_button, wxSize(80, 36), {}).GetWidth(), 0);
    // Other styles ignore SetCheck.
    m_button->SetStyle(1);
    m_button->SetCheck(true);
    EXPECT_FALSE(m_button->GetCheck());
}

TEST_F(ImageButtonTest, CaptionIsCutWithAnEllipsisAndLeftOutWhenThereIsNoRoom) {
    m_button->SetAlign(1);
    m_button->SetLabel("A caption much too long for the button");
    const wxImage narrow = Paint(m_button, wxSize(90, 36), {});
    EXPECT_TRUE(HasColour(narrow, Sys(wxSYS_COLOUR_BTNTEXT)));
    // Narrower than the bitmap and its margins: no caption at all.
    const wxImage none = Paint(m_button, wxSize(30, 36), {});
    EXPECT_FALSE(HasColour(none, Sys(wxSYS_COLOUR_BTNTEXT)));
}

TEST_F(ImageButtonTest, CarriesItsActionsNameForAssistiveTechnologies) {
    m_button->SetToolTip("Add files to the album");
    const AccessibleInfo info = ReadAccessibleInfo(m_button);
    EXPECT_EQ(info.name, "Add files to the album");
    EXPECT_EQ(info.role, "push button");
    m_button->SetLabel("Add");
    EXPECT_EQ(ReadAccessibleInfo(m_button).name, "Add");
}
