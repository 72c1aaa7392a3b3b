// The photo preview: the photo turned and fitted, clicks that turn, hover for the rotate cursor.
#include "AccessibleName.h"
#include "GuiTestSupport.h"
#include "PhotoPreview.h"
#include "RealInput.h"
#include "TestFiles.h"
#include "TestPictures.h"

using gui_test::CTestFrame;

// Drives one preview control through a whole session in a test frame. It writes an 800 x 400
// quadrant JPEG, shows it unturned and then turned by 90 degrees, and checks the fitted rectangle
// each time; an unreadable file must leave an empty rectangle. Real left and right clicks must
// each raise exactly one EVT_TURN_ENTRY carrying the preview's id and its turn. Real pointer moves
// must raise one hover-on and one hover-off event. The frame's Seen list collects the events for
// all of these checks, so it is cleared before each counted step, and the tooltip text must come
// back as the accessible name with the image role.
TEST(PhotoPreview, ShowsThePhotoTurnedAndFittedAndTurnsOnClicks) {
    auto* frame = new CTestFrame;
    auto* preview =
        new CPhotoPreview(frame->Panel(), kPhotoPreviewId, wxPoint(10, 10), wxSize(330, 220));
    preview->SetToolTip("Click to rotate");
    gui_test::Settle();
    TempFolder folder;
    const std::string photo = folder / "landscape.jpg";
    WriteWholeFile(photo, test_pictures::MakeQuadrantJpeg(800, 400));
    const wxSize box = preview->GetClientSize();

    ASSERT_TRUE(preview->ShowPhoto(photo, 0));
    // A 2:1 photo in a box wider than 2:1 fills the width. For a 330 x 220 client area it would be
    // 330 x 165 at the left edge.
    EXPECT_EQ(preview->GetPhotoRect().GetSize(), wxSize(box.x, box.x / 2));
    EXPECT_EQ(preview->GetPhotoRect().x, 0);
    ASSERT_TRUE(preview->ShowPhoto(photo, 90));
    // Turned it stands upright: centred across, full height.
    const wxRect upright = preview->GetPhotoRect();
    EXPECT_EQ(upright.height, box.y);
    EXPECT_EQ(upright.width, box.y / 2);
    // Turned, the photo is 1:2. For a 330 x 220 client area it would be 110 wide, leaving (330 -
    // 110) / 2 = 110 at the left.
    EXPECT_EQ(upright.x, (box.x - box.y / 2) / 2);
    EXPECT_EQ(upright.y, 0);

    // A file it cannot read shows the empty preview and no message.
    WriteWholeFile(folder / "broken.jpg", "nothing");
    EXPECT_FALSE(preview->ShowPhoto(folder / "broken.jpg", 0));
    EXPECT_EQ(preview->GetPhotoRect(), wxRect());

    const struct {
        int button;
        int turn;
    } clicks[] = {{wxMOUSE_BTN_LEFT, -90}, {wxMOUSE_BTN_RIGHT, 90}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.turn);
        // Seen keeps every event the frame received, so it is emptied first; otherwise the second
        // pass would count the first click's turn too.
        frame->Seen().clear();
        real_input::ClickAt(preview, wxPoint(30, 30), click.button);
        const auto turns = frame->SeenOf(EVT_TURN_ENTRY);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_EQ(turns[0].id, kPhotoPreviewId);
        EXPECT_EQ(turns[0].value, click.turn);
    }

    // The pointer rests on the preview after the clicks: start outside, right of it.
    const wxPoint outside(box.x + 20, 30);
    real_input::MoveTo(preview, outside);
    // The last click left the pointer over the preview, and a move onto it would then raise no
    // hover-on event. So the pointer goes out first, and the test waits until the hover has
    // cleared.
    ASSERT_TRUE(real_input::RunUntil([preview] { return !preview->IsHovered(); }));
    frame->Seen().clear();
    real_input::MoveTo(preview, wxPoint(30, 30));
    EXPECT_TRUE(real_input::RunUntil([preview] { return preview->IsHovered(); }));
    // A second move inside the preview must raise no further hover event, since exactly two are
    // expected below.
    real_input::MoveTo(preview, wxPoint(31, 30));
    real_input::MoveTo(preview, outside);
    EXPECT_TRUE(real_input::RunUntil([preview] { return !preview->IsHovered(); }));
    const auto hovers = frame->SeenOf(EVT_PREVIEW_HOVER);
    ASSERT_EQ(hovers.size(), 2u);
    EXPECT_EQ(hovers[0].value, 1);
    EXPECT_EQ(hovers[1].value, 0);

    EXPECT_EQ(ReadAccessibleInfo(preview).name, "Click to rotate");
    EXPECT_EQ(ReadAccessibleInfo(preview).role, "image");
    frame->Destroy();
}
