// The main window's file list as a user meets it: real clicks, keys and typing at the controls'
// places on screen, and what the window shows and saves in return.
#include <wx/textctrl.h>

#include "FileListBox.h"
#include "GalleryWindowFixture.h"
#include "ImageButton.h"
#include "InfoMarkerFile.h"
#include "InfoWnd.h"
#include "PhotoPreview.h"
#include "RealInput.h"
#include "VideoPreview.h"

namespace fs = std::filesystem;

namespace {

/// The window over an album of photos (and a clip where a test asks for one), each entry with
/// the value the test gives it; "" is the value of a file just added.
class GalleryWindowListInputTest : public GalleryWindowTest {
protected:
    struct Entry {
        std::string path;
        std::string value;
    };

    CGalleryDlg* OpenWith(const std::vector<Entry>& entries) {
        CAlbum album;
        std::vector<std::string> paths;
        for (const Entry& entry : entries) paths.push_back(entry.path);
        (void)album.AddFiles(paths);
        for (const Entry& entry : entries) album.m_mapDescriptions[entry.path] = entry.value;
        album.m_strAlbumName = "Trip";
        EXPECT_TRUE(album.SaveAlbum(m_program + "albavis.gal").ok());
        CGalleryDlg* dialog = Open();
        EXPECT_EQ(dialog->m_listFiles->GetEntries(), paths);
        EXPECT_EQ(dialog->m_listFiles->GetSelection(), wxNOT_FOUND);
        real_input::Settle();
        return dialog;
    }

    /// Four photos: "Sea", a new file, "Hills" turned by 90, a new file.
    CGalleryDlg* OpenWithPhotos() {
        m_photos = {Photo("a.jpg", 64, 48), Photo("b.jpg", 48, 64),
                    Photo("Summer.beach.jpg", 64, 64), Photo("d.jpg", 80, 40)};
        return OpenWith({{m_photos[0], "Sea;0"},
                         {m_photos[1], ""},
                         {m_photos[2], "Hills;90"},
                         {m_photos[3], ""}});
    }

    void ClickRow(CGalleryDlg* dialog, int row) {
        EXPECT_TRUE(real_input::ClickListRow(dialog->m_listFiles, row)) << "row " << row;
    }

    wxPoint RowCentre(CGalleryDlg* dialog, int row) {
        const wxPoint centre = real_input::WaitForListRow(dialog->m_listFiles, row);
        EXPECT_NE(centre, wxPoint(-1, -1)) << "row " << row;
        return centre;
    }

    /// The values of the album file as it was last saved.
    std::map<std::string, std::string> SavedValues() const {
        CAlbum saved;
        EXPECT_TRUE(saved.LoadAlbum(m_program + "albavis.gal").ok());
        return saved.m_mapDescriptions;
    }

    std::vector<std::string> SavedPaths() const {
        CAlbum saved;
        EXPECT_TRUE(saved.LoadAlbum(m_program + "albavis.gal").ok());
        std::vector<std::string> paths;
        // Path and value pairs, then the album name and the alias.
        for (size_t i = 0; i + 2 < saved.m_listAlbum.size(); i += 2)
            paths.push_back(saved.m_listAlbum[i]);
        return paths;
    }

    /// The window shows `row` as the selected entry: highlighted, in the description edit and in
    /// the photo preview.
    void ExpectShown(CGalleryDlg* dialog, int row, const std::string& description) {
        EXPECT_EQ(dialog->m_listFiles->GetSelection(), row);
        EXPECT_EQ(dialog->m_listFiles->wxListBox::GetSelection(), row);
        EXPECT_TRUE(dialog->m_editDescription->IsEnabled());
        EXPECT_EQ(dialog->m_editDescription->GetValue().utf8_string(), description);
        EXPECT_TRUE(dialog->m_photoPreview->IsShown());
        EXPECT_EQ(dialog->m_photoPreview->GetPhotoPath(), m_photos[row]);
        EXPECT_FALSE(dialog->m_photoPreview->GetPhotoRect().IsEmpty());
    }

    std::vector<std::string> m_photos;
};

}  // namespace

TEST_F(GalleryWindowListInputTest, ClickingARowShowsItsEntryAndStoresItsFirstValue) {
    const std::string clip = m_folder / "clip.avi";
    fs::copy_file(std::string(ALBAVISTA_TEST_CLIPS) + "/clip320.avi", clip);
    m_photos = {Photo("a.jpg", 64, 48), Photo("b.jpg", 48, 64), clip};
    CGalleryDlg* dialog = OpenWith({{m_photos[0], ""}, {m_photos[1], "Sea;0"}, {clip, ""}});
    EXPECT_FALSE(dialog->m_editDescription->IsEnabled());

    // Each click shows its row; a new file's value becomes ";0" in the album file, and only the
    // clicked row's. After Enter has moved on to the next row, a click on the row clicked before
    // still counts.
    const struct {
        int row;
        bool enterBefore;
        std::string description;
        std::string savedValue;
    } cases[] = {
        {1, false, "Sea", "Sea;0"},
        {0, false, "", ";0"},
        {0, true, "", ";0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        if (c.enterBefore) {
            real_input::PressKey(WXK_RETURN);
            EXPECT_EQ(dialog->m_listFiles->GetSelection(), c.row + 1);
            EXPECT_EQ(dialog->m_editDescription->GetValue(), "Sea");
        }
        ClickRow(dialog, c.row);
        ExpectShown(dialog, c.row, c.description);
        EXPECT_EQ(SavedValues().at(m_photos[c.row]), c.savedValue);
        if (c.row == 1) {
            EXPECT_EQ(SavedValues().at(m_photos[0]), "");
        }
    }
    EXPECT_EQ(SavedValues().at(clip), "");

    // A clip shows in the clip preview, at its own size.
    ClickRow(dialog, 2);
    EXPECT_EQ(dialog->m_listFiles->GetSelection(), 2);
    EXPECT_TRUE(dialog->m_videoPreview->IsShown());
    EXPECT_FALSE(dialog->m_photoPreview->IsShown());
    EXPECT_EQ(dialog->m_videoPreview->GetVideoWidth(), 320);
    EXPECT_EQ(SavedValues().at(clip), ";0");
}

TEST_F(GalleryWindowListInputTest, UpAndDownKeysAndEnterShowTheNextEntry) {
    CGalleryDlg* dialog = OpenWithPhotos();
    ClickRow(dialog, 0);
    ExpectShown(dialog, 0, "Sea");
    // The keys go to the list, which has the focus after the click.
    const struct {
        int key;
        int row;
        std::string description;
    } cases[] = {
        {WXK_DOWN, 1, ""},   {WXK_DOWN, 2, "Hills"}, {WXK_UP, 1, ""},      {WXK_RETURN, 2, "Hills"},
        {WXK_RETURN, 3, ""}, {WXK_RETURN, 3, ""},    {WXK_UP, 2, "Hills"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " to row " << c.row);
        real_input::PressKey(c.key);
        ExpectShown(dialog, c.row, c.description);
    }
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(SavedValues(), (std::map<std::string, std::string>{{m_photos[0], "Sea;0"},
                                                                 {m_photos[1], ";0"},
                                                                 {m_photos[2], "Hills;90"},
                                                                 {m_photos[3], ";0"}}));
}

TEST_F(GalleryWindowListInputTest, TypingIntoTheDescriptionEditSavesItForTheClickedRow) {
    CGalleryDlg* dialog = OpenWithPhotos();
    ClickRow(dialog, 1);
    real_input::ClickCentre(dialog->m_editDescription);
    real_input::Type("Dunes");
    EXPECT_EQ(dialog->m_editDescription->GetValue(), "Dunes");
    EXPECT_EQ(SavedValues().at(m_photos[1]), "Dunes;0");
    // Another row shows its own; back on the first, its text is there again.
    ClickRow(dialog, 2);
    ExpectShown(dialog, 2, "Hills");
    ClickRow(dialog, 1);
    ExpectShown(dialog, 1, "Dunes");
    EXPECT_EQ(SavedValues().at(m_photos[2]), "Hills;90");
}

TEST_F(GalleryWindowListInputTest, LeftRightKeysAndClicksOnThePreviewTurnTheHighlightedEntry) {
    CGalleryDlg* dialog = OpenWithPhotos();
    ClickRow(dialog, 2);
    ExpectShown(dialog, 2, "Hills");
    const struct {
        const char* input;
        int angle;
    } cases[] = {
        {"Right", 180}, {"Left", 90}, {"Left", 0}, {"preview left", 270}, {"preview right", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string input = c.input;
        if (input == "Right" || input == "Left") {
            real_input::PressKey(input == "Right" ? WXK_RIGHT : WXK_LEFT);
        } else {
            const wxRect photo = dialog->m_photoPreview->GetPhotoRect();
            real_input::ClickAt(dialog->m_photoPreview, photo.GetPosition() + photo.GetSize() / 2,
                                input == "preview left" ? wxMOUSE_BTN_LEFT : wxMOUSE_BTN_RIGHT);
        }
        EXPECT_EQ(dialog->Album().m_items[2].angle, c.angle);
        EXPECT_EQ(dialog->m_photoPreview->GetPhotoAngle(), c.angle);
        EXPECT_EQ(SavedValues().at(m_photos[2]), "Hills;" + std::to_string(c.angle));
        // The turn keeps the entry highlighted; no other entry changed.
        EXPECT_EQ(dialog->m_listFiles->GetSelection(), 2);
        EXPECT_EQ(SavedValues().at(m_photos[0]), "Sea;0");
    }
}

TEST_F(GalleryWindowListInputTest, DeleteAndInsertKeysSetTheHighlightedEntrysDescription) {
    CGalleryDlg* dialog = OpenWithPhotos();
    const struct {
        int row;
        int key;
        std::string description;
    } cases[] = {
        {0, WXK_DELETE, ""},
        {2, WXK_INSERT, "Summer.beach"},
        {2, WXK_DELETE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " key " << c.key);
        ClickRow(dialog, c.row);
        real_input::PressKey(c.key);
        ExpectShown(dialog, c.row, c.description);
        const std::string angle = c.row == 2 ? "90" : "0";
        EXPECT_EQ(SavedValues().at(m_photos[c.row]), c.description + ";" + angle);
    }
    EXPECT_EQ(dialog->m_listFiles->GetEntries(), m_photos);
}

TEST_F(GalleryWindowListInputTest, DoubleClickOpensTheFileOfTheRowClicked) {
    CGalleryDlg* dialog = OpenWithPhotos();
    for (int row : {2, 0}) {
        SCOPED_TRACE(row);
        m_opener->files.clear();
        real_input::DoubleClickAt(dialog->m_listFiles, RowCentre(dialog, row));
        ASSERT_TRUE(real_input::RunUntil([&] { return !m_opener->files.empty(); }));
        EXPECT_EQ(m_opener->files, std::vector<std::string>{m_photos[row]});
        ExpectShown(dialog, row, row == 0 ? "Sea" : "Hills");
    }
}

TEST_F(GalleryWindowListInputTest, RemoveUpAndDownButtonsActOnTheHighlightedRow) {
    CGalleryDlg* dialog = OpenWithPhotos();
    const std::vector<std::string> p = m_photos;
    const struct {
        const char* button;
        int row;
        std::vector<std::string> order;
        int selectedAfter;
    } cases[] = {
        {"Down", 1, {p[0], p[2], p[1], p[3]}, 2}, {"Up", 3, {p[0], p[2], p[3], p[1]}, 2},
        {"Remove", 1, {p[0], p[3], p[1]}, 1},     {"Up", 1, {p[3], p[0], p[1]}, 0},
        {"Remove", 2, {p[3], p[0]}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " on row " << c.row);
        ClickRow(dialog, c.row);
        ASSERT_EQ(dialog->m_listFiles->GetSelection(), c.row);
        const std::string button = c.button;
        real_input::ClickCentre(button == "Remove" ? dialog->m_btnRemove
                                : button == "Up"   ? dialog->m_btnUp
                                                   : dialog->m_btnDown);
        EXPECT_EQ(dialog->m_listFiles->GetEntries(), c.order);
        EXPECT_EQ(SavedPaths(), c.order);
        EXPECT_EQ(dialog->m_listFiles->GetSelection(), c.selectedAfter);
        EXPECT_EQ(dialog->m_listFiles->wxListBox::GetSelection(), c.selectedAfter);
    }
}

TEST_F(GalleryWindowListInputTest, AfterAHoverSelectionTheClickedRowIsTheOneRemoved) {
    // Hover info on from the start: the mouse over row 1 selects it and shows its info.
    CreateInfoMarker(m_program);
    CGalleryDlg* dialog = OpenWithPhotos();
    CFileListBox* list = dialog->m_listFiles;
    ASSERT_TRUE(list->IsInfoEnabled());
    real_input::MoveTo(list, RowCentre(dialog, 1));
    ExpectShown(dialog, 1, "");
    EXPECT_TRUE(list->GetInfoWnd()->IsShown());
    // A right click switches it off, then a click on row 3 and Remove.
    real_input::ClickAt(list, RowCentre(dialog, 1), wxMOUSE_BTN_RIGHT);
    ASSERT_FALSE(list->IsInfoEnabled());
    ClickRow(dialog, 3);
    ExpectShown(dialog, 3, "");
    real_input::ClickCentre(dialog->m_btnRemove);
    const std::vector<std::string> left{m_photos[0], m_photos[1], m_photos[2]};
    EXPECT_EQ(list->GetEntries(), left);
    EXPECT_EQ(SavedPaths(), left);
    // The new last row is the one shown.
    ExpectShown(dialog, 2, "Hills");
}
