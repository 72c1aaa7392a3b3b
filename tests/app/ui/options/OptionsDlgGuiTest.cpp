// The Options dialog under a virtual display, driven by real clicks, keys and typed text: every
// control filled from a known options.cfg, every field changed and saved (corrections included)
// and read back at its offset, every other way of closing storing nothing, a read-only file
// reported with the dialog kept open, the layout fitted without clipping, and every control named
// for assistive technologies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>

#include "AccessibleName.h"
#include "GuiTest.h"
#include "JpegCodec.h"
#include "OptionsDlg.h"
#include "OptionsDlgLayout.h"
#include "ProductClient.h"
#include "RealInput.h"
#include "ScriptedPrompt.h"
#include "TestFiles.h"
#include "Utf16.h"

namespace fs = std::filesystem;

namespace {

// A picture of one colour, as a template's preview.jpg.
std::string SolidJpeg(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    RgbImage image;
    image.width = width;
    image.height = height;
    // Three bytes per pixel, row after row, all of the same colour.
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {red, green, blue});
    }
    CJpegCodec codec;
    return codec.Encode(image, 95).value();
}

// Reads four bytes as a little-endian signed 32-bit number. The top byte is widened to uint32_t
// before the shift by 24, so a byte of 0x80 or more does not overflow an int; e.g. bytes FF FF FF
// FF give -1.
int32_t Int32At(const std::string& bytes, size_t offset) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                (static_cast<uint32_t>(b[3]) << 24));
}

// A text field of the file: its UTF-16LE code units up to the first NUL or the field's end.
std::string TextAt(const std::string& bytes, size_t offset, size_t units) {
    // Takes units * 2 bytes from offset and turns each pair into one code unit, low byte first.
    std::u16string text = LeBytesToUtf16(std::string_view(bytes).substr(offset, units * 2));
    // find gives npos when there is no NUL, so min keeps the whole field; e.g. a 511-unit field
    // full of letters keeps all 511.
    text.resize(std::min(text.size(), text.find(u'\0')));
    return Utf16ToUtf8(text);
}

// A click into the edit, its text selected and replaced by `text` typed key by key.
void TypeOver(wxTextCtrl* edit, const std::string& text) {
    // The helper reports false when the edit does not end up showing the text; the message then
    // prints what the edit does show.
    EXPECT_TRUE(real_input::TypeOver(edit, text)) << text << " typed, shown: " << edit->GetValue();
}

// A click into the edit, its text selected and replaced by `text` pasted from the clipboard, as
// a user puts in a long address copied from elsewhere.
void PasteOver(wxTextCtrl* edit, const std::string& text) {
    // The whole text goes onto the clipboard first and arrives in the edit with a single Ctrl+V,
    // instead of hundreds of single keys.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
    real_input::ClickCentre(edit);
    // Keys go to the focused window, so Ctrl+A and Ctrl+V wait until the click has moved the focus
    // here.
    ASSERT_TRUE(real_input::RunUntil([edit] { return wxWindow::FindFocus() == edit; }));
    real_input::PressKey('A', wxMOD_CONTROL);
    real_input::PressKey('V', wxMOD_CONTROL);
    // The paste arrives through the event loop, so this waits for it. On failure the message gives
    // how many characters did arrive.
    EXPECT_TRUE(real_input::RunUntil([&] { return edit->GetValue().utf8_string() == text; }))
        << edit->GetValue().size();
}

void ChooseItem(wxChoice* choice, int position) {
    EXPECT_TRUE(real_input::ChooseItem(choice, position)) << position;
}

// A click on a button or check box.
void ClickOn(wxWindow* control) {
    real_input::ClickCentre(control);
}

std::vector<wxString> Items(wxChoice* choice) {
    std::vector<wxString> items;
    for (unsigned i = 0; i < choice->GetCount(); ++i) items.push_back(choice->GetString(i));
    return items;
}

// Runs the dialog modally while `steps` drive it; a watchdog ends it should the steps not.
int RunModal(COptionsDlg& dialog, const std::function<void()>& steps) {
    // ShowModal returns only once the dialog has ended, so the steps are queued with CallAfter and
    // run inside its modal loop.
    dialog.CallAfter([&dialog, &steps] {
        // The user acts once the dialog is on the screen.
        EXPECT_TRUE(real_input::RunUntil([&dialog] { return dialog.IsShownOnScreen(); }));
        real_input::Settle();
        steps();
    });
    // The timer lives on this stack frame, which stays alive for the whole ShowModal. Ending with
    // wxID_ABORT gives a result that no test expects, so a result check fails as well.
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog was still open after 60 seconds";
        dialog.EndModal(wxID_ABORT);
    });
    watchdog.StartOnce(60000);
    // Returns the code that the steps, or the watchdog, ended the dialog with.
    return dialog.ShowModal();
}

// A program folder with a text table, page templates and a known options.cfg.
class OptionsDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The text table is read from the real program folder. The folder is then switched to the
        // temporary one, so templates and options.cfg come from what this fixture writes.
        m_product.m_strFolder = std::string(ALBAVISTA_PROGRAM_DIR) + "/";
        m_product.LoadTextTable();
        // Confirms that the real table was loaded; every label check below depends on it.
        ASSERT_EQ(m_product.GetText("OptionsCap"), "Gallery options");
        m_product.m_strFolder = m_folder.Path() + "/";

        // Byte-wise, upper case comes first: a locale's order would put "Zeta" last.
        WriteWholeFile(m_folder / "html/Zeta/preview.jpg", SolidJpeg(60, 120, 255, 0, 0));
        fs::create_directories(m_folder / "html/Zeta/a");
        // Alpha's 200 x 100 blue picture is the wide case, and Zeta's 60 x 120 red one is the tall
        // case.
        WriteWholeFile(m_folder / "html/alpha/preview.jpg", SolidJpeg(200, 100, 0, 0, 255));
        // Copies the program's own preview picture, so the template at position 2 has a real
        // preview.
        WriteWholeFile(
            m_folder / "html/blue left/preview.jpg",
            ReadWholeFile(std::string(ALBAVISTA_PROGRAM_DIR) + "/html/blue left/preview.jpg"));
        // A template folder without preview.jpg is still listed. The dot folder and the plain file
        // made next are not, as kTemplateNames shows.
        fs::create_directories(m_folder / "html/no preview");
        fs::create_directories(m_folder / "html/.hidden");
        WriteWholeFile(m_folder / "html/plain.txt", "not a template");

        COptions known(m_product.m_strFolder);
        known.SetDefaults();
        known.m_nThumbWidth = 120;
        known.m_nThumbHeight = 90;
        known.m_nThumbQuality = 500;  // outside the rules: shown as it is
        known.m_nMediumWidth = 640;
        known.m_nMediumHeight = 480;
        known.m_nMediumQuality = 85;
        known.m_nLargeWidth = 1600;
        known.m_nLargeHeight = 1200;
        known.m_nLargeQuality = 95;
        known.m_nRows = 5;
        known.m_nCols = 4;
        // Position 2 in the byte-wise sorted list is "blue left".
        known.m_nTemplate = 2;
        // Mode 1 is "Specified size", the only mode that enables the large edits.
        known.m_nLargeMode = 1;
        known.m_bPrivate = 1;
        known.m_strUrl = "http://example.test/cgi-bin/u.cgi";
        known.m_strEmail = "jürgen@example.test";
        known.m_strPassword = "sécret12";
        // These bytes are what every check that nothing was stored compares against.
        ASSERT_TRUE(known.SaveOptions().ok());
        m_knownBytes = ReadWholeFile(OptionsPath());
    }

    std::string OptionsPath() const { return m_folder / "options.cfg"; }

    // Declared before the product and the prompt, so it is destroyed after them and the folder is
    // removed last.
    TempFolder m_folder;
    CProductClient m_product;
    // Built with an empty script. Shown() gives the messages it received, which the tests expect
    // to be empty unless a save fails.
    CScriptedPrompt m_prompt{{}};
    std::string m_knownBytes;
};

// Byte-wise order puts "Z" (0x5A) before "a" (0x61).
const std::vector<wxString> kTemplateNames = {"Zeta", "alpha", "blue left", "no preview"};

}  // namespace

// LoadOptions must fill every edit with the known file's values as they are, even thumb quality
// 500, which breaks its rule. The flags, both choices, the preview and every label must match the
// file and the text table too.
TEST_F(OptionsDialogTest, OpensWithEveryControlShowingTheFile) {
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetTitle(), "Gallery options");
        const struct {
            wxTextCtrl* edit;
            const char* value;
        } edits[] = {
            {dialog.m_editRows, "5"},
            {dialog.m_editCols, "4"},
            {dialog.m_editThumbWidth, "120"},
            {dialog.m_editThumbHeight, "90"},
            {dialog.m_editThumbQuality, "500"},
            {dialog.m_editMediumWidth, "640"},
            {dialog.m_editMediumHeight, "480"},
            {dialog.m_editMediumQuality, "85"},
            {dialog.m_editLargeWidth, "1600"},
            {dialog.m_editLargeHeight, "1200"},
            {dialog.m_editLargeQuality, "95"},
            {dialog.m_editUrl, "http://example.test/cgi-bin/u.cgi"},
            {dialog.m_editEmail, "jürgen@example.test"},
            {dialog.m_editPassword, "sécret12"},
        };
        for (const auto& e : edits) {
            SCOPED_TRACE(e.edit->GetId());
            EXPECT_EQ(e.edit->GetValue().utf8_string(), e.value);
        }
        // Number edits are right-aligned; these two stand for all of them.
        for (wxTextCtrl* number : {dialog.m_editRows, dialog.m_editThumbQuality}) {
            EXPECT_TRUE(number->HasFlag(wxTE_RIGHT));
        }
        EXPECT_TRUE(dialog.m_editPassword->HasFlag(wxTE_PASSWORD));
        // Only the password edit masks its text.
        EXPECT_FALSE(dialog.m_editUrl->HasFlag(wxTE_PASSWORD));
        EXPECT_TRUE(dialog.m_btnPrivate->GetValue());

        EXPECT_EQ(Items(dialog.m_comboLargeMode),
                  (std::vector<wxString>{"Original size", "Specified size", "Do not publish"}));
        // The known m_nLargeMode 1 selects the second item, which enables the three large edits.
        EXPECT_EQ(dialog.m_comboLargeMode->GetSelection(), 1);
        for (wxTextCtrl* large :
             {dialog.m_editLargeWidth, dialog.m_editLargeHeight, dialog.m_editLargeQuality}) {
            EXPECT_TRUE(large->IsEnabled());
        }
        EXPECT_EQ(Items(dialog.m_comboTemplate), kTemplateNames);
        // The known m_nTemplate 2 picks "blue left", whose copied picture gives a preview bitmap.
        EXPECT_EQ(dialog.m_comboTemplate->GetSelection(), 2);
        EXPECT_TRUE(dialog.PreviewBitmap().IsOk());

        // Every text from the table; the e-mail label and Save have no entry and show their keys.
        const struct {
            int id;
            const char* text;
        } texts[] = {
            {1024, "Page parameters"},   {1025, "Rows"},   {1027, "Columns"},   {1035, "Template"},
            {1010, "Thumbnails"},        {1012, "Width"},  {1013, "Height"},    {1015, "Quality"},
            {1017, "Medium photos"},     {1019, "Width"},  {1020, "Height"},    {1022, "Quality"},
            {1031, "Large photos"},      {1032, "Width"},  {1034, "Height"},    {1037, "Quality"},
            {1050, "Upload parameters"}, {1039, "Export"}, {1051, "UserEmail"}, {1042, "Password"},
            {1053, "Private"},           {1009, "Save"},   {1029, "Cancel"},
        };
        for (const auto& t : texts) {
            SCOPED_TRACE(t.id);
            wxWindow* control = dialog.FindWindow(t.id);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->GetLabel().utf8_string(), t.text);
        }
        // No push button is the default one.
        EXPECT_EQ(dialog.GetDefaultItem(), nullptr);
        // Cancel ends the modal loop. Without a click the watchdog would end it after 60 seconds
        // and fail the test.
        ClickOn(dialog.m_btnCancel);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(OptionsDialogTest, ChoosingATemplateRedrawsItsPreviewAtOnce) {
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    RunModal(dialog, [&] {
        const wxSize frame = dialog.m_staticPreview->GetClientSize();
        ASSERT_GT(frame.x, 0);
        ASSERT_GT(frame.y, 0);
        // A tall picture fills the frame's height, centred across at the top.
        ChooseItem(dialog.m_comboTemplate, 0);
        wxBitmap preview = dialog.PreviewBitmap();
        ASSERT_TRUE(preview.IsOk());
        EXPECT_EQ(preview.GetHeight(), frame.y);
        EXPECT_EQ(preview.GetWidth(), frame.y / 2);
        EXPECT_EQ(dialog.PreviewPosition(), wxPoint((frame.x - preview.GetWidth()) / 2, 0));
        const wxImage red = preview.ConvertToImage();
        EXPECT_GT(red.GetRed(red.GetWidth() / 2, red.GetHeight() / 2), 200);
        EXPECT_LT(red.GetBlue(red.GetWidth() / 2, red.GetHeight() / 2), 50);
        // A wide one fills the width at the left edge, centred down.
        ChooseItem(dialog.m_comboTemplate, 1);
        preview = dialog.PreviewBitmap();
        ASSERT_TRUE(preview.IsOk());
        // Alpha is 2:1, so it takes the frame's width unless the frame is wider than twice its
        // height. E.g. a 200 x 150 frame gives 200 x 100 at y = 25.
        EXPECT_EQ(preview.GetWidth(), std::min(frame.x, frame.y * 2));
        EXPECT_EQ(dialog.PreviewPosition().x, 0);
        EXPECT_EQ(dialog.PreviewPosition().y, (frame.y - preview.GetHeight()) / 2);
        const wxImage blue = preview.ConvertToImage();
        EXPECT_GT(blue.GetBlue(blue.GetWidth() / 2, blue.GetHeight() / 2), 200);
        // A template without preview.jpg only clears the frame.
        ChooseItem(dialog.m_comboTemplate, 3);
        // Index 3 is "no preview". Choosing index 2 afterwards must show a picture again, so a
        // cleared frame does not stick.
        EXPECT_FALSE(dialog.PreviewBitmap().IsOk());
        ChooseItem(dialog.m_comboTemplate, 2);
        EXPECT_TRUE(dialog.PreviewBitmap().IsOk());
        ClickOn(dialog.m_btnCancel);
    });
}

TEST_F(OptionsDialogTest, SaveCorrectsAndStoresEveryField) {
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    // 600 letters after the prefix overrun the 511-unit address field.
    const std::string longUrl = "http://example.test/" + std::string(600, 'u');
    const int result = RunModal(dialog, [&] {
        TypeOver(dialog.m_editThumbWidth, "letters");
        TypeOver(dialog.m_editThumbHeight, "10");
        TypeOver(dialog.m_editThumbQuality, "101");
        TypeOver(dialog.m_editMediumWidth, "5");
        TypeOver(dialog.m_editMediumHeight, "9");
        TypeOver(dialog.m_editMediumQuality, "4");
        TypeOver(dialog.m_editLargeWidth, "5");
        TypeOver(dialog.m_editLargeHeight, "9");
        TypeOver(dialog.m_editLargeQuality, "0");
        // -3 is below the rows minimum and is stored as the fallback 1; "12x" keeps its leading
        // 12.
        TypeOver(dialog.m_editRows, "-3");
        TypeOver(dialog.m_editCols, "12x");
        PasteOver(dialog.m_editUrl, longUrl);
        // The spaces around the address are stored as typed.
        TypeOver(dialog.m_editEmail, " new@example.test ");
        // Letters beyond ASCII come through an input method rather than single keys: the
        // password is put in as the edit receives it.
        dialog.m_editPassword->SetValue(wxString::FromUTF8("pässwörd"));
        ChooseItem(dialog.m_comboTemplate, 0);
        // The large edits are read and corrected also while disabled.
        ChooseItem(dialog.m_comboLargeMode, 2);
        EXPECT_FALSE(dialog.m_editLargeWidth->IsEnabled());
        ClickOn(dialog.m_btnPrivate);
        EXPECT_FALSE(dialog.m_btnPrivate->GetValue());
        ClickOn(dialog.m_btnSave);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(m_prompt.Shown().empty());

    const std::string bytes = ReadWholeFile(OptionsPath());
    // The size is fixed whatever was typed, since every text field has a fixed width.
    ASSERT_EQ(bytes.size(), kOptionsFileSize);
    // The eleven numbers lie in rule order from 0x00 to 0x28, followed by the template at 0x2C,
    // the large mode at 0x30 and the private flag at 0x34. Each out-of-rule text became its
    // field's fallback, e.g. thumb quality 101 is stored as 70 and medium height 9 as 300.
    const struct {
        size_t offset;
        int32_t value;
    } numbers[] = {{0x00, 150}, {0x04, 10},   {0x08, 70},  {0x0C, 400}, {0x10, 300},
                   {0x14, 80},  {0x18, 1024}, {0x1C, 300}, {0x20, 100}, {0x24, 1},
                   {0x28, 12},  {0x2C, 0},    {0x30, 2},   {0x34, 0}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.offset);
        EXPECT_EQ(Int32At(bytes, n.offset), n.value);
    }
    // Text fields lie end to end: 0x38 + 511 * 2 = 0x436 for the password, and 0x436 + 63 * 2 =
    // 0x4B4 for the e-mail address.
    EXPECT_EQ(TextAt(bytes, 0x38, 511), longUrl.substr(0, 511));
    EXPECT_EQ(TextAt(bytes, 0x436, 63), "pässwörd");
    EXPECT_EQ(TextAt(bytes, 0x4B4, 127), " new@example.test ");
    struct stat st {};
    ASSERT_EQ(::stat(OptionsPath().c_str(), &st), 0);
    // The saved file may be read and written by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The holder now has what the file has.
    EXPECT_EQ(dialog.ToBytes(), bytes);
    // Position 0 in the byte-wise list is Zeta.
    EXPECT_EQ(dialog.GetTemplateName(), "Zeta");
}

TEST_F(OptionsDialogTest, EveryOtherWayOfClosingStoresNothing) {
    // Enter and keypad Enter end the dialog with wxID_OK and still must leave the file as it was,
    // so an OK result alone does not mean that anything was saved.
    const struct {
        const char* name;
        std::function<void(COptionsDlg&)> close;
        int result;
    } ways[] = {
        {"Cancel", [](COptionsDlg& d) { ClickOn(d.m_btnCancel); }, wxID_CANCEL},
        {"Escape", [](COptionsDlg&) { real_input::PressKey(WXK_ESCAPE); }, wxID_CANCEL},
        {"close box", [](COptionsDlg& d) { d.Close(); }, wxID_CANCEL},
        {"Enter", [](COptionsDlg&) { real_input::PressKey(WXK_RETURN); }, wxID_OK},
        {"keypad Enter", [](COptionsDlg&) { real_input::PressKey(WXK_NUMPAD_ENTER); }, wxID_OK},
    };
    // Each way gets a fresh dialog, in which the edits, both choices and the check box are all
    // changed before closing.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        COptionsDlg dialog(nullptr, m_product, m_prompt);
        dialog.LoadOptions();
        const int result = RunModal(dialog, [&] {
            for (wxTextCtrl* edit : {dialog.m_editRows, dialog.m_editCols, dialog.m_editThumbWidth,
                                     dialog.m_editLargeQuality}) {
                TypeOver(edit, "77");
            }
            TypeOver(dialog.m_editUrl, "http://other.test/u.cgi");
            TypeOver(dialog.m_editPassword, "changed");
            ChooseItem(dialog.m_comboTemplate, 0);
            ChooseItem(dialog.m_comboLargeMode, 0);
            ClickOn(dialog.m_btnPrivate);
            EXPECT_FALSE(dialog.m_btnPrivate->GetValue());
            way.close(dialog);
        });
        EXPECT_EQ(result, way.result);
        EXPECT_EQ(ReadWholeFile(OptionsPath()), m_knownBytes);
        // Nothing else was written next to it either.
        size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_folder.Path()))
            ++entries;
        EXPECT_EQ(entries, 2u);  // html and options.cfg
    }
    // One prompt serves all five passes, so an empty list here covers every way of closing.
    EXPECT_TRUE(m_prompt.Shown().empty());
}

// With options.cfg made read-only, Save must show one message naming the path and keep the dialog
// open. The file and the typed, uncorrected texts must stay as they were.
TEST_F(OptionsDialogTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    ASSERT_EQ(::chmod(OptionsPath().c_str(), 0444), 0);
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    const int result = RunModal(dialog, [&] {
        TypeOver(dialog.m_editRows, "7");
        TypeOver(dialog.m_editThumbQuality, "101");
        TypeOver(dialog.m_editUrl, "http://typed.test/u.cgi");
        ChooseItem(dialog.m_comboTemplate, 1);
        ClickOn(dialog.m_btnSave);
        EXPECT_EQ(m_prompt.Shown(),
                  (std::vector<std::string>{"Can't save the options.\n" + OptionsPath() +
                                            ": the file is read-only"}));
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_TRUE(dialog.IsShown());
        // What the user typed is all still there, uncorrected.
        EXPECT_EQ(dialog.m_editRows->GetValue(), "7");
        EXPECT_EQ(dialog.m_editThumbQuality->GetValue(), "101");
        EXPECT_EQ(dialog.m_editUrl->GetValue(), "http://typed.test/u.cgi");
        EXPECT_EQ(dialog.m_comboTemplate->GetSelection(), 1);
        EXPECT_EQ(ReadWholeFile(OptionsPath()), m_knownBytes);
        // Once the file may be written, the same Save stores it all.
        ASSERT_EQ(::chmod(OptionsPath().c_str(), 0644), 0);
        ClickOn(dialog.m_btnSave);
    });
    EXPECT_EQ(result, wxID_OK);
    // Still only the message from the failed attempt; the second Save reported nothing.
    EXPECT_EQ(m_prompt.Shown().size(), 1u);
    const std::string bytes = ReadWholeFile(OptionsPath());
    EXPECT_EQ(Int32At(bytes, 0x24), 7);
    // The typed 101 is corrected to 70 only now, on the save that succeeded. 0x2C holds template
    // position 1.
    EXPECT_EQ(Int32At(bytes, 0x08), 70);
    EXPECT_EQ(Int32At(bytes, 0x2C), 1);
    EXPECT_EQ(TextAt(bytes, 0x38, 511), "http://typed.test/u.cgi");
}

TEST_F(OptionsDialogTest, OnlyTheSecondModeEnablesTheLargeEdits) {
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    RunModal(dialog, [&] {
        // Going 0, 1, 2, 1, 0 checks each change in both directions, enabling and disabling.
        for (int mode : {0, 1, 2, 1, 0}) {
            SCOPED_TRACE(mode);
            ChooseItem(dialog.m_comboLargeMode, mode);
            for (wxTextCtrl* large :
                 {dialog.m_editLargeWidth, dialog.m_editLargeHeight, dialog.m_editLargeQuality}) {
                EXPECT_EQ(large->IsEnabled(), mode == 1);
            }
            // The other number edits stay as they are.
            EXPECT_TRUE(dialog.m_editMediumWidth->IsEnabled());
        }
        ClickOn(dialog.m_btnCancel);
    });
}

// Large mode 7 and template 9 have no item, and every template is removed. Both choices then show
// no selection, and Save stores -1 for each.
TEST_F(OptionsDialogTest, UnknownModeAndTemplateAndNoTemplatesSaveMinusOne) {
    COptions odd(m_product.m_strFolder);
    // Starting from the known bytes, only the two odd fields differ.
    odd.FromBytes(m_knownBytes);
    odd.m_nLargeMode = 7;
    odd.m_nTemplate = 9;
    ASSERT_TRUE(odd.SaveOptions().ok());
    // Without the html folder the template choice stays empty.
    fs::remove_all(m_folder / "html");
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.m_comboLargeMode->GetSelection(), wxNOT_FOUND);
        EXPECT_FALSE(dialog.m_editLargeWidth->IsEnabled());
        EXPECT_EQ(dialog.m_comboTemplate->GetCount(), 0u);
        EXPECT_EQ(dialog.m_comboTemplate->GetSelection(), wxNOT_FOUND);
        EXPECT_FALSE(dialog.PreviewBitmap().IsOk());
        ClickOn(dialog.m_btnSave);
    });
    EXPECT_EQ(result, wxID_OK);
    const std::string bytes = ReadWholeFile(OptionsPath());
    EXPECT_EQ(Int32At(bytes, 0x2C), -1);
    EXPECT_EQ(Int32At(bytes, 0x30), -1);
    // The large edits were disabled, yet read and stored.
    EXPECT_EQ(Int32At(bytes, 0x18), 1600);
}

namespace {

// The layout's promises under the toolkit: nothing cut off, nothing on top of anything else,
// every control inside its group box below the box's title, all inside the dialog.
void ExpectLayoutFits(COptionsDlg& dialog) {
    // GetRight and GetBottom are inclusive, so the last usable column and row are the client size
    // minus 1.
    const wxSize client = dialog.GetClientSize();
    std::vector<std::pair<const OptionsControlSpec*, wxRect>> placed;
    for (const OptionsControlSpec& spec : kOptionsControls) {
        SCOPED_TRACE(spec.id);
        wxWindow* control = dialog.FindWindow(spec.id);
        ASSERT_NE(control, nullptr);
        const wxRect rect = control->GetRect();
        const wxSize best = control->GetBestSize();
        // Group boxes only frame other controls, so only they may be lower than the toolkit's best
        // height.
        EXPECT_GE(rect.height, spec.kind == OptionsControlKind::kGroupBox ? 0 : best.y);
        // Edits, the preview frame and the template choice keep their designed width. Every other
        // control, such as a label with a longer text, must be at least as wide as its best width.
        const bool keepsDesignWidth = spec.kind == OptionsControlKind::kNumberEdit ||
                                      spec.kind == OptionsControlKind::kTextEdit ||
                                      spec.kind == OptionsControlKind::kPasswordEdit ||
                                      spec.kind == OptionsControlKind::kPreviewFrame ||
                                      spec.id == OptionsId::kTemplate;
        if (!keepsDesignWidth) {
            EXPECT_GE(rect.width, best.x);
        }
        EXPECT_GE(rect.x, 0);
        EXPECT_GE(rect.y, 0);
        EXPECT_LE(rect.GetRight(), client.x - 1);
        EXPECT_LE(rect.GetBottom(), client.y - 1);
        placed.emplace_back(&spec, rect);
    }
    // Every ordered pair is visited, so each pair is seen from both sides.
    for (const auto& [spec, rect] : placed) {
        for (const auto& [other, otherRect] : placed) {
            if (spec == other) continue;
            const bool specGroup = spec->kind == OptionsControlKind::kGroupBox;
            const bool otherGroup = other->kind == OptionsControlKind::kGroupBox;
            SCOPED_TRACE(testing::Message() << spec->id << " and " << other->id);
            // A control whose top-left corner lies in a group box counts as inside it. It must fit
            // wholly within the box and start below the top border that GetBordersForSizer
            // reports.
            if (specGroup && !otherGroup && rect.Contains(otherRect.GetTopLeft())) {
                // A control in a group box lies wholly inside it, below its title.
                int top = 0;
                int others = 0;
                static_cast<wxStaticBox*>(dialog.FindWindow(spec->id))
                    ->GetBordersForSizer(&top, &others);
                EXPECT_TRUE(rect.Contains(otherRect));
                EXPECT_GE(otherRect.y, rect.y + top);
            } else if (specGroup == otherGroup) {
                EXPECT_FALSE(rect.Intersects(otherRect));
            }
        }
    }
}

}  // namespace

TEST_F(OptionsDialogTest, LayoutFitsTheToolkitsControls) {
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    RunModal(dialog, [&] {
        ExpectLayoutFits(dialog);
        ClickOn(dialog.m_btnCancel);
    });
}

// Several texts are replaced by longer ones before the dialog is built; the layout must still fit.
// Control 1039 then shows the replaced PublishCgi text.
TEST_F(OptionsDialogTest, LayoutMakesRoomForLongerTexts) {
    // Texts of about the length a translation brings.
    const std::pair<const char*, const char*> longer[] = {
        {"RowsNum", "Rows/page"},           {"ColsNum", "Columns/page"},
        {"Template", "Page template"},      {"Width", "Box width"},
        {"Quality", "JPEG quality"},        {"PublishCgi", "Upload address"},
        {"UserEmail", "E-mail address"},    {"Password", "Upload password"},
        {"PrivateDesc", "Private gallery"}, {"ResizeImg", "Fitted into the box"},
        {"Cancel", "Close without saving"},
    };
    for (const auto& [key, text] : longer) m_product.m_mapText[key] = text;
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    RunModal(dialog, [&] {
        ExpectLayoutFits(dialog);
        EXPECT_EQ(dialog.FindWindow(1039)->GetLabel(), "Upload address");
        ClickOn(dialog.m_btnCancel);
    });
}

// Each control in kOptionsControls must carry as its accessible name the text of its nameKey, or
// of its textKey when nameKey is null. It must also be reachable from the dialog.
TEST_F(OptionsDialogTest, EveryControlIsNamedForAssistiveTechnologies) {
    COptionsDlg dialog(nullptr, m_product, m_prompt);
    dialog.LoadOptions();
    RunModal(dialog, [&] {
        for (const OptionsControlSpec& spec : kOptionsControls) {
            SCOPED_TRACE(spec.id);
            wxWindow* control = dialog.FindWindow(spec.id);
            ASSERT_NE(control, nullptr);
            const char* key = spec.nameKey ? spec.nameKey : spec.textKey;
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(GetAccessibleName(control), m_product.GetText(key));
            EXPECT_TRUE(IsAccessibleFrom(&dialog, control));
        }
        // The password edit is announced as one, and its text is never its name.
        bool passwordFound = false;
        for (const AccessibleNode& node : ListAccessibleTree(&dialog)) {
            if (node.role == "password text") {
                passwordFound = true;
                EXPECT_EQ(node.name, "Password");
            }
            // The password stored in the file must appear in no node's name.
            EXPECT_EQ(node.name.find("sécret12"), std::string::npos);
        }
        EXPECT_TRUE(passwordFound);
        ClickOn(dialog.m_btnCancel);
    });
}

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv);
}
