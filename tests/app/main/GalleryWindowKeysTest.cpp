// The main window's keys, menus and buttons under real X input: Escape in an open menu and in the
// window, Clear list with the list focused, Enter on a focused tool button, and double clicks on a
// tool button and on a link.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "FileListBox.h"
#include "GalleryWindowFixture.h"
#include "HyperLink.h"
#include "ImageButton.h"
#include "MenuInput.h"
#include "RealInput.h"

TEST_F(GalleryWindowTest, EscapeInAnOpenMenuClosesTheMenuOnlyAndInTheWindowClosesIt) {
    CGalleryDlg* dialog = Open();
    Activate(dialog);
    MenuWatch menus(dialog);
    ASSERT_TRUE(OpenMenuByClick(dialog, menus, 0));

    real_input::PressKey(WXK_ESCAPE);
    EXPECT_TRUE(real_input::RunUntil([&] { return menus.closed > 0 || !m_dialog; }));
    real_input::Settle();
    ASSERT_TRUE(m_dialog) << "Escape in the open menu closed the window";
    EXPECT_TRUE(dialog->IsShown());

    // With no menu open, Escape closes the window.
    real_input::PressKey(WXK_ESCAPE);
    EXPECT_TRUE(real_input::RunUntil([this] { return !m_dialog; }));
}

TEST_F(GalleryWindowTest, ClearListWithTheListFocusedDoesNotOpenAdd) {
    CGalleryDlg* dialog = Open();
    Activate(dialog);
    m_pickers.files = {Photo("a.jpg", 32, 24), Photo("b.jpg", 24, 32)};
    dialog->OnAdd();
    ASSERT_EQ(dialog->m_listFiles->GetEntries().size(), 2U);
    // Should Add open later, it would add this picture.
    m_pickers.files = {Photo("c.jpg", 32, 32)};

    // The user clicks into the list, then chooses Edit, Clear list and answers Yes.
    wxPoint row(-1, -1);
    ASSERT_TRUE(real_input::RunUntil([&] {
        row = real_input::ListRowCentre(dialog->m_listFiles, 0);
        return row.y >= 0;
    }));
    real_input::ClickAt(dialog->m_listFiles, row);
    ASSERT_TRUE(real_input::RunUntil([&] { return wxWindow::FindFocus() == dialog->m_listFiles; }));
    MenuWatch menus(dialog);
    ASSERT_TRUE(OpenMenuByClick(dialog, menus, 1));
    m_prompt.answers = {true};
    // The question is a window of its own, which has the focus while it is open.
    m_prompt.onShow = [dialog](const std::string&) {
        wxDialog box(dialog, wxID_ANY, "albavis");
        box.CallAfter([&box] {
            box.Raise();
            real_input::RunUntil([&box] { return box.IsActive(); }, 3000);
            box.EndModal(wxID_YES);
        });
        box.ShowModal();
    };
    real_input::PressKey(WXK_DOWN);
    real_input::PressKey(WXK_RETURN);
    ASSERT_TRUE(real_input::RunUntil([&] { return !m_prompt.shown.empty(); }));
    EXPECT_EQ(m_prompt.shown.back(), Text("ClearList"));

    // The window manager gives the window the focus back, and the toolkit gives it to the list,
    // now empty: Add does not open.
    Activate(dialog);
    ASSERT_TRUE(real_input::RunUntil([&] { return wxWindow::FindFocus() == dialog->m_listFiles; }));
    real_input::Settle();
    EXPECT_TRUE(dialog->m_listFiles->GetEntries().empty());
    EXPECT_TRUE(dialog->Album().m_items.empty());

    // The user moving the focus into the empty list still opens Add.
    real_input::ClickCentre(dialog->m_editAlbumName);
    ASSERT_TRUE(
        real_input::RunUntil([&] { return wxWindow::FindFocus() == dialog->m_editAlbumName; }));
    real_input::ClickCentre(dialog->m_listFiles);
    EXPECT_TRUE(
        real_input::RunUntil([&] { return dialog->m_listFiles->GetEntries().size() == 1; }));

    // The menu chosen from is closed again: the window's keys are its own, and Escape closes it.
    real_input::PressKey(WXK_ESCAPE);
    EXPECT_TRUE(real_input::RunUntil([this] { return !m_dialog; }));
}

TEST_F(GalleryWindowTest, EnterOnAFocusedToolButtonGoesToTheNextEntryAndPressesNothing) {
    CGalleryDlg* dialog = Open();
    Activate(dialog);
    const std::string a = Photo("a.jpg", 32, 24);
    m_pickers.files = {a};

    // Right after start the focus is on Add; Enter there opens nothing.
    ASSERT_EQ(wxWindow::FindFocus(), dialog->m_btnAdd);
    real_input::PressKey(WXK_RETURN);
    EXPECT_TRUE(dialog->m_listFiles->GetEntries().empty());

    // With entries and the focus on Down, Enter selects the next entry and moves nothing.
    m_pickers.files = {a, Photo("b.jpg", 24, 32), Photo("c.jpg", 32, 32)};
    dialog->OnAdd();
    const std::vector<std::string> order = dialog->m_listFiles->GetEntries();
    dialog->m_listFiles->SetSelection(0);
    dialog->m_btnDown->SetFocus();
    real_input::Settle();
    real_input::PressKey(WXK_RETURN);
    EXPECT_TRUE(real_input::RunUntil([&] { return dialog->m_listFiles->GetSelection() == 1; }));
    EXPECT_EQ(dialog->m_listFiles->GetEntries(), order);
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(GalleryWindowTest, ADoubleClickPressesAToolButtonOnceAndOpensALinkOnce) {
    CGalleryDlg* dialog = Open();
    Activate(dialog);
    const std::string a = Photo("a.jpg", 32, 24);
    const std::string b = Photo("b.jpg", 24, 32);
    const std::string c = Photo("c.jpg", 32, 32);
    m_pickers.files = {a, b, c};
    dialog->OnAdd();
    dialog->m_listFiles->SetSelection(0);

    // The first click moves the entry one place; the second click of the double click does not.
    const wxSize button = dialog->m_btnDown->GetClientSize();
    real_input::DoubleClickAt(dialog->m_btnDown, wxPoint(button.x / 2, button.y / 2));
    ASSERT_TRUE(real_input::RunUntil([&] { return dialog->m_listFiles->GetSelection() != 0; }));
    real_input::Settle();
    EXPECT_EQ(dialog->m_listFiles->GetEntries(), (std::vector<std::string>{b, a, c}));
    EXPECT_EQ(dialog->m_listFiles->GetSelection(), 1);

    const wxSize link = dialog->m_linkMaker->GetClientSize();
    real_input::DoubleClickAt(dialog->m_linkMaker, wxPoint(link.x / 4, link.y / 2));
    ASSERT_TRUE(real_input::RunUntil([&] { return !m_opener->urls.empty(); }));
    real_input::Settle();
    EXPECT_EQ(m_opener->urls, std::vector<std::string>{kMakerSiteUrl});
}
