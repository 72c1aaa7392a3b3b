// The file list: the model and the GTK list, the four keys, and the info window with its marker.
#include <fcntl.h>
#include <unistd.h>

#include "AccessibleName.h"
#include "FileListBox.h"
#include "GuiTestSupport.h"
#include "InfoMarkerFile.h"
#include "InfoWnd.h"
#include "TestFiles.h"
#include "TestPictures.h"
#include "VideoPreview.h"

using gui_test::CTestFrame;

namespace {

class FileListBoxTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new CTestFrame;
        m_list = new CFileListBox(m_frame->Panel(), kFileListId, wxPoint(10, 10), wxSize(300, 200));
        m_program = m_folder.Path() + "/";
        m_photo = m_folder / "Summer.beach.jpg";
        WriteWholeFile(m_photo, test_pictures::MakeQuadrantJpeg(160, 120));
        m_clip = m_folder / "huge clip.avi";
        const int fd = ::open(m_clip.c_str(), O_WRONLY | O_CREAT, 0644);
        EXPECT_EQ(::ftruncate(fd, 4LL * 1024 * 1024 * 1024 + 1), 0);
        ::close(fd);
        m_list->SetEntries({m_photo, m_clip, m_folder / "noextension"}, 0);
        gui_test::Settle();
    }
    void TearDown() override { m_frame->Destroy(); }

    TempFolder m_folder;
    std::string m_program, m_photo, m_clip;
    CTestFrame* m_frame = nullptr;
    CFileListBox* m_list = nullptr;
};

}  // namespace

TEST_F(FileListBoxTest, KeysAskTheOwnerForDescriptionsAndTurns) {
    const struct {
        int key;
        int row;
        wxEventType type;
        int value;
        std::string text;
    } cases[] = {
        {WXK_DELETE, 0, EVT_SET_DESCRIPTION, 0, ""},
        {WXK_INSERT, 0, EVT_SET_DESCRIPTION, 0, "Summer.beach"},
        {WXK_INSERT, 2, EVT_SET_DESCRIPTION, 2, ""},
        {WXK_LEFT, 1, EVT_TURN_ENTRY, -90, ""},
        {WXK_RIGHT, 1, EVT_TURN_ENTRY, 90, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        m_frame->Seen().clear();
        m_list->SetSelection(c.row);
        gui_test::SendKey(m_list, c.key);
        ASSERT_EQ(m_frame->Seen().size(), 1u);
        const gui_test::SeenEvent seen = m_frame->Seen()[0];
        EXPECT_EQ(seen.type, c.type);
        EXPECT_EQ(seen.id, kFileListId);
        EXPECT_EQ(seen.value, c.value);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(m_list->GetSelection(), c.row);
        EXPECT_EQ(m_list->wxListBox::GetSelection(), c.row);
    }
    // Other keys go on to the list; no selection or no entries: the four keys do nothing.
    EXPECT_FALSE(m_list->HandleKey(WXK_DOWN));
    m_frame->Seen().clear();
    m_list->SetSelection(wxNOT_FOUND);
    EXPECT_TRUE(m_list->HandleKey(WXK_DELETE));
    m_list->SetEntries({});
    EXPECT_FALSE(m_list->HandleKey(WXK_RIGHT));
    EXPECT_TRUE(m_frame->Seen().empty());
}

TEST_F(FileListBoxTest, ModelHoldsRowsAndSelectionWhateverTheListDoes) {
    m_list->SetSelection(1);
    // Deleting a row through the list box keeps the selection on its entry.
    m_list->Delete(0);
    EXPECT_EQ(m_list->GetEntries(), (std::vector<std::string>{m_clip, m_folder / "noextension"}));
    EXPECT_EQ(m_list->GetSelection(), 0);
    EXPECT_EQ(m_list->wxListBox::GetSelection(), 0);
    // Out of range selects nothing instead of asserting.
    m_list->SetSelection(7);
    EXPECT_EQ(m_list->GetSelection(), wxNOT_FOUND);
    m_list->SetEntries({m_photo, m_clip}, 1);
    // A stray selection event from the list itself changes nothing and reaches nobody.
    m_frame->Seen().clear();
    wxCommandEvent stray(wxEVT_LISTBOX, kFileListId);
    stray.SetEventObject(m_list);
    m_list->GetEventHandler()->ProcessEvent(stray);
    EXPECT_TRUE(m_frame->SeenOf(wxEVT_LISTBOX).empty());
    EXPECT_EQ(m_list->GetSelection(), 1);
    EXPECT_EQ(ReadAccessibleInfo(m_list).name, "File list");
}

TEST_F(FileListBoxTest, RightClickSwitchesTheInfoWindowAndItsMarker) {
    CVideoPreview clipSize(m_frame->Panel());
    m_list->CreateInfoWnd(m_program, &clipSize, nullptr);
    EXPECT_FALSE(m_list->IsInfoEnabled());
    // Hover info off: the mouse selects and shows nothing.
    m_list->SetSelection(wxNOT_FOUND);
    m_list->HoverAt(wxPoint(5, 5));
    EXPECT_EQ(m_list->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(m_list->GetInfoWnd()->IsShown());

    // On: shown over the list's top-left corner with the template's hint.
    gui_test::SendMouse(m_list, wxEVT_RIGHT_UP, wxPoint(5, 5));
    EXPECT_TRUE(m_list->IsInfoEnabled());
    EXPECT_TRUE(InfoMarkerExists(m_program));
    CInfoWnd* info = m_list->GetInfoWnd();
    EXPECT_TRUE(info->IsShown());
    EXPECT_EQ(info->GetPosition(), m_list->GetScreenPosition());
    EXPECT_EQ(info->GetHint(), "CloseInfo");

    // The mouse over the second row selects it (the owner hears of it) and shows its info.
    wxRect row;
    int y = 1;
    while (m_list->HitTest(wxPoint(5, y)) != 1 && y < 200) ++y;
    ASSERT_EQ(m_list->HitTest(wxPoint(5, y)), 1);
    m_list->HoverAt(wxPoint(20, y));
    EXPECT_EQ(m_list->GetSelection(), 1);
    ASSERT_EQ(m_frame->SeenOf(wxEVT_LISTBOX).size(), 1u);
    EXPECT_EQ(m_frame->SeenOf(wxEVT_LISTBOX)[0].text, m_clip);
    EXPECT_EQ(info->GetInfo().utf8_string(), m_clip + "\nSize: 4294967297b Width: 0 Height: 0");
    EXPECT_EQ(info->GetHint(), "CloseHelp");
    EXPECT_EQ(info->GetPosition(), m_list->GetScreenPosition() + wxPoint(30, y + 10));
    // Moving within the row only moves the window.
    m_list->HoverAt(wxPoint(40, y));
    EXPECT_EQ(m_frame->SeenOf(wxEVT_LISTBOX).size(), 1u);
    EXPECT_EQ(info->GetPosition(), m_list->GetScreenPosition() + wxPoint(50, y + 10));
    // Below the last row, or leaving, hides it.
    m_list->HoverAt(wxPoint(20, 190));
    EXPECT_FALSE(info->IsShown());
    m_list->HoverAt(wxPoint(20, y));
    EXPECT_TRUE(info->IsShown());
    gui_test::SendMouse(m_list, wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_FALSE(info->IsShown());

    // Off again: hidden and the marker gone; a new list starts with the remembered choice.
    gui_test::SendMouse(m_list, wxEVT_RIGHT_UP, wxPoint(5, 5));
    EXPECT_FALSE(m_list->IsInfoEnabled());
    EXPECT_FALSE(InfoMarkerExists(m_program));
    gui_test::SendMouse(m_list, wxEVT_RIGHT_UP, wxPoint(5, 5));
    auto* second = new CFileListBox(m_frame->Panel(), wxID_ANY);
    second->CreateInfoWnd(m_program);
    EXPECT_TRUE(second->IsInfoEnabled());
}
