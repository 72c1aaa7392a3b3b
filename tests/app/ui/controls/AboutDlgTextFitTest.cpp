// The About box under the toolkit's font: every text is shown whole, inside the group box and
// the box, and no text lies over another.
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "AboutDlg.h"
#include "GuiTestSupport.h"
#include "ProductClient.h"

TEST(AboutDlgTexts, EveryTextIsShownWholeWithoutOverlap) {
    CProductClient texts;
    // The text table is loaded from the program folder, so the dialog lays out its real strings.
    texts.m_strFolder = std::string(ALBAVISTA_PROGRAM_DIR) + "/";
    texts.LoadTextTable();
    CAboutDlg about(nullptr, wxNullIcon, &texts);
    about.Show();
    gui_test::Settle();

    const wxSize client = about.GetClientSize();
    // Every static text and link must lie inside the rect of the window with id 21002.
    const wxRect group = about.FindWindow(21002)->GetRect();
    std::vector<wxWindow*> shownTexts;
    for (wxWindow* child : about.GetChildren()) {
        // Static boxes are skipped because they frame the texts and would count as overlapping
        // them.
        if (dynamic_cast<wxStaticBox*>(child)) continue;
        SCOPED_TRACE(child->GetLabel().utf8_string());
        const wxRect rect = child->GetRect();
        // Being at least the best size in both directions means no text is cut off.
        EXPECT_GE(rect.width, child->GetBestSize().x);
        EXPECT_GE(rect.height, child->GetBestSize().y);
        EXPECT_TRUE(wxRect(client).Contains(rect));
        if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<CHyperLink*>(child)) {
            EXPECT_TRUE(group.Contains(rect));
            shownTexts.push_back(child);
        }
    }
    EXPECT_EQ(shownTexts.size(), 5U);
    // Each pair is checked in both orders, and the trace names both labels of any pair that
    // overlaps.
    for (wxWindow* a : shownTexts) {
        for (wxWindow* b : shownTexts) {
            if (a == b) continue;
            SCOPED_TRACE(a->GetLabel().utf8_string() + " and " + b->GetLabel().utf8_string());
            EXPECT_FALSE(a->GetRect().Intersects(b->GetRect()));
        }
    }
    about.Hide();
}
