// The link's colours, cursor and launches (through a recording opener), and the About box.
#include <wx/uiaction.h>

#include "AboutDlg.h"
#include "AccessibleName.h"
#include "GuiTestSupport.h"
#include "HyperLink.h"
#include "IShellOpener.h"
#include "ProductClient.h"
#include "RealInput.h"

using gui_test::CTestFrame;

namespace {

// Records every request instead of opening anything and reports success; file requests get a "file
// " prefix so a test can tell them from addresses.
class CRecordingOpener final : public IShellOpener {
public:
    bool OpenUrl(const std::string& url) override {
        m_urls.push_back(url);
        return true;
    }
    bool OpenFile(const std::string& path) override {
        m_urls.push_back("file " + path);
        return true;
    }
    std::vector<std::string> m_urls;
};

}  // namespace

// For each address and text pair, checks whether the link shows a hand cursor and what a real
// click asks the opener to launch.
TEST(HyperLink, OpensItsAddressOrItsTextOnAPress) {
    auto* frame = new CTestFrame;
    CRecordingOpener opener;
    auto* link = new CHyperLink(frame->Panel(), 1057, "x", wxPoint(20, 20), wxSize(200, 20));
    link->SetShellOpener(&opener);
    const struct {
        const char* url;
        const char* text;
        const char* opened;  // "" for nothing
        bool hand;
    } cases[] = {
        {"", "support@tessaray.example", "mailto:support@tessaray.example", true},
        {"", "@tessaray.example", "@tessaray.example", true},
        {"https://tessaray.example/", "short", "https://tessaray.example/", false},
        {"https://tessaray.example/", "(c) Tessaray", "https://tessaray.example/", true},
        {"", "abc", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        opener.m_urls.clear();
        // The address is written straight into the link before the label changes, and the cursor
        // is read only after both are set.
        link->m_strLinkUrl = c.url;
        link->SetLabel(c.text);
        EXPECT_EQ(link->GetCursor().IsOk(), c.hand);
        real_input::ClickAt(link, wxPoint(2, 10));
        // Expects one recorded launch when `opened` is non-empty and none otherwise; for example,
        // "abc" with no address must reach the opener zero times.
        EXPECT_EQ(opener.m_urls, std::vector<std::string>(c.opened[0] ? 1 : 0, c.opened));
    }
    // After the loop the label is the last case's "abc", and that label is what assistive
    // technologies read as the name.
    EXPECT_EQ(ReadAccessibleInfo(link).name, "abc");
    EXPECT_EQ(ReadAccessibleInfo(link).role, "link");
    frame->Destroy();
}

// Real pointer moves arrive through the event loop, so each colour change is awaited rather than
// checked at once; (10, 200) lies well below the 20-pixel-high link.
TEST(HyperLink, TurnsRedWhileTheMouseRestsOnItAndBlueWhenItLeaves) {
    auto* frame = new CTestFrame;
    auto* link =
        new CHyperLink(frame->Panel(), 1058, "A promotion line", wxPoint(20, 20), wxSize(200, 20));
    gui_test::Settle();
    EXPECT_EQ(link->GetLinkColour(), CHyperLink::kBlue);
    wxUIActionSimulator mouse;
    mouse.MouseMove(link->ClientToScreen(wxPoint(10, 10)));
    EXPECT_TRUE(gui_test::WaitUntil([&] { return link->GetLinkColour() == CHyperLink::kRed; }));
    EXPECT_EQ(link->GetForegroundColour(), CHyperLink::kRed);
    mouse.MouseMove(link->ClientToScreen(wxPoint(10, 200)));
    EXPECT_TRUE(gui_test::WaitUntil([&] { return link->GetLinkColour() == CHyperLink::kBlue; }));
    frame->Destroy();
}

// The ASSERT stops the test when the text table did not load, since every label check below
// depends on it.
TEST(AboutDlg, ShowsTheTextTableAndMailsTheMaker) {
    CProductClient texts;
    texts.m_strFolder = std::string(ALBAVISTA_PROGRAM_DIR) + "/";
    texts.LoadTextTable();
    ASSERT_EQ(texts.GetText("AboutCaption"), "About");
    CRecordingOpener opener;
    CAboutDlg about(nullptr, wxNullIcon, &texts, &opener);
    EXPECT_EQ(about.GetTitle(), "About");
    EXPECT_EQ(about.FindWindow(21002)->GetLabel(), "Development");
    EXPECT_EQ(about.FindWindow(21003)->GetLabel(), "Albavista");
    EXPECT_EQ(about.FindWindow(21005)->GetLabel(), "Version 2.01");
    EXPECT_EQ(about.FindWindow(21004)->GetLabel().utf8_string(), texts.GetText("Copyright"));
    EXPECT_EQ(about.m_linkEmail->GetLabel().utf8_string(), texts.GetText("Email"));
    EXPECT_NE(about.FindWindow(wxID_OK), nullptr);
    about.Show();
    // The real click below needs the dialog on screen, so the test waits for that before settling
    // and clicking.
    ASSERT_TRUE(real_input::RunUntil([&about] { return about.IsShownOnScreen(); }));
    real_input::Settle();
    // Clicks one pixel in from the left edge, halfway down the e-mail link.
    real_input::ClickAt(about.m_linkEmail, wxPoint(1, about.m_linkEmail->GetClientSize().y / 2));
    EXPECT_EQ(opener.m_urls, std::vector<std::string>{"mailto:" + texts.GetText("Email")});

    // Without a table every text is its key.
    CAboutDlg bare(nullptr, wxNullIcon, nullptr, &opener);
    EXPECT_EQ(bare.GetTitle(), "AboutCaption");
    // With a table the version line reads "Version 2.01"; without one it is just its key.
    EXPECT_EQ(bare.FindWindow(21005)->GetLabel(), "Version");
}
