// The file list under real clicks and keys: every new row reaches the owner once, with the list
// already answering that row, and the list's keys act on the row it highlights.
#include "FileListBox.h"
#include "GuiTestSupport.h"
#include "RealInput.h"

using gui_test::CTestFrame;

namespace {

class FileListBoxInputTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new CTestFrame;
        m_list = new CFileListBox(m_frame->Panel(), kFileListId, wxPoint(10, 10), wxSize(300, 200));
        m_paths = {"/p/a.jpg", "/p/b.jpg", "/p/Summer.beach.jpg", "/p/d.avi"};
        m_list->SetEntries(m_paths);
        // The owner binds on the list itself, as the main window does, and reads the selection.
        m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
            m_rowsReadByOwner.push_back(m_list->GetSelection());
            event.Skip();
        });
        m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) {
            m_doubleClicks.push_back(event.GetInt());
            event.Skip();
        });
        m_frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_RETURN) {
                ++m_enterKeys;
                return;
            }
            event.Skip();
        });
        gui_test::Settle();
    }
    void TearDown() override { m_frame->Destroy(); }

    void ClickRow(int row) { ASSERT_TRUE(real_input::ClickListRow(m_list, row)) << "row " << row; }

    std::vector<int> SelectionEvents() const {
        std::vector<int> rows;
        for (const gui_test::SeenEvent& seen : m_frame->SeenOf(wxEVT_LISTBOX))
            rows.push_back(seen.value);
        return rows;
    }

    CTestFrame* m_frame = nullptr;
    CFileListBox* m_list = nullptr;
    std::vector<std::string> m_paths;
    std::vector<int> m_rowsReadByOwner;
    std::vector<int> m_doubleClicks;
    int m_enterKeys = 0;
};

}  // namespace

TEST_F(FileListBoxInputTest, EveryNewRowReachesTheOwnerOnceWithTheListAnsweringIt) {
    // Clicks and keys; a click on the row already selected tells nothing new. A row set by code
    // is known to the owner: a click on the row the user picked before it counts again.
    const struct {
        const char* input;
        int row;
        bool reported;
    } cases[] = {
        {"click", 2, true}, {"click", 2, false}, {"down", 3, true},  {"up", 2, true},
        {"click", 0, true}, {"code", 1, false},  {"click", 0, true}, {"code", 2, false},
        {"down", 3, true},  {"code", 0, false},  {"up", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " " << c.row);
        m_frame->Seen().clear();
        m_rowsReadByOwner.clear();
        const std::string input = c.input;
        if (input == "click") ClickRow(c.row);
        if (input == "down") real_input::PressKey(WXK_DOWN);
        if (input == "up") real_input::PressKey(WXK_UP);
        if (input == "code") m_list->SetSelection(c.row);
        EXPECT_EQ(m_list->GetSelection(), c.row);
        EXPECT_EQ(m_list->GetSelectedPath(), m_paths[c.row]);
        const std::vector<int> expected = c.reported ? std::vector<int>{c.row} : std::vector<int>{};
        EXPECT_EQ(SelectionEvents(), expected);
        EXPECT_EQ(m_rowsReadByOwner, expected);
        if (c.reported) {
            EXPECT_EQ(m_frame->SeenOf(wxEVT_LISTBOX)[0].text, m_paths[c.row]);
        }
    }
}

TEST_F(FileListBoxInputTest, KeysActOnTheHighlightedRowAndEnterIsTheWindowsKey) {
    const struct {
        int row;
        int key;
        wxEventType type;
        int value;
        std::string text;
    } cases[] = {
        {2, WXK_INSERT, EVT_SET_DESCRIPTION, 2, "Summer.beach"},
        {1, WXK_DELETE, EVT_SET_DESCRIPTION, 1, ""},
        {3, WXK_LEFT, EVT_TURN_ENTRY, -90, ""},
        {0, WXK_RIGHT, EVT_TURN_ENTRY, 90, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ClickRow(c.row);
        m_frame->Seen().clear();
        real_input::PressKey(c.key);
        ASSERT_EQ(m_frame->Seen().size(), 1u);
        EXPECT_EQ(m_frame->Seen()[0].type, c.type);
        EXPECT_EQ(m_frame->Seen()[0].value, c.value);
        EXPECT_EQ(m_frame->Seen()[0].text, c.text);
        EXPECT_EQ(m_list->GetSelection(), c.row);
    }
    // Enter in the list is the window's Enter, not a double click; Space is nothing of either;
    // a double click is one.
    real_input::PressKey(WXK_RETURN);
    EXPECT_EQ(m_enterKeys, 1);
    EXPECT_TRUE(m_doubleClicks.empty());
    real_input::PressKey(WXK_SPACE);
    EXPECT_EQ(m_enterKeys, 1);
    EXPECT_TRUE(m_doubleClicks.empty());
    EXPECT_EQ(m_list->GetSelection(), 0);
    real_input::DoubleClickAt(m_list, real_input::WaitForListRow(m_list, 2));
    ASSERT_TRUE(real_input::RunUntil([this] { return !m_doubleClicks.empty(); }));
    EXPECT_EQ(m_doubleClicks, std::vector<int>{2});
    EXPECT_EQ(m_enterKeys, 1);
}
