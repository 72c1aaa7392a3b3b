// The main window: controls from the layout table, start, timers, keys, tooltips and closing.
#include "GalleryDlg.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "BridgedPrompt.h"
#include "BridgedShellOpener.h"
#include "CheckVersionThread.h"
#include "ControlEvents.h"
#include "DialogUnits.h"
#include "FileListBox.h"
#include "GalleryDlgTargets.h"
#include "HyperLink.h"
#include "IPrompt.h"
#include "ImageButton.h"
#include "MainDialogLayout.h"
#include "MainResources.h"
#include "MenuCommands.h"
#include "PhotoPreview.h"
#include "ProductClient.h"
#include "PromoClient.h"
#include "StatusTips.h"
#include "UiBridge.h"
#include "VideoPreview.h"
#include "WorkerThreads.h"

namespace {

constexpr int kStatusTipMilliseconds = 2000;
constexpr int kPromoMilliseconds = 15000;
constexpr int kRewindDelayMilliseconds = 200;

/// The tooltip keys by control id; every other control has none.
const char* TooltipKey(int id) {
    switch (id) {
        case 1003:
            return "PhotoHint";
        case 1004:
            return "AddHint";
        case 1005:
            return "RemoveHint";
        case 1006:
            return "PublishHint";
        case 1007:
            return "OptionsHint";
        case 1009:
            return "RemoveAllHint";
        case 1010:
            return "UpHint";
        case 1011:
            return "DownHint";
        default:
            return nullptr;
    }
}

wxString FromUtf8(const std::string& text) {
    return wxString::FromUTF8(text);
}

/// The accessible name of the promotion line while it shows no text.
constexpr char kPromotionLinkName[] = "Promotion";

/// Without a text the promotion line would have no name for assistive technologies; it keeps
/// showing nothing.
void NameEmptyPromotionLink(CHyperLink* link) {
    if (link->GetLabel().empty()) {
        SetAccessibleName(link, kPromotionLinkName, AccessibleRole::kLink);
    }
}

}  // namespace

CGalleryDlg::CGalleryDlg(const GalleryServices& services, std::shared_ptr<CUiBridge> bridge,
                         std::shared_ptr<CWorkerThreads> workers)
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      m_services(services),
      m_bridge(std::move(bridge)),
      m_workers(std::move(workers)),
      m_autosave(services.programFolder),
      m_timerTips(this, 1),
      m_timerPromo(this, 2),
      m_timerRewind(this, 3) {
    m_workerPrompt = std::make_shared<CBridgedPrompt>(m_bridge, *m_services.prompt);
    m_workerOpener = std::make_shared<CBridgedShellOpener>(m_bridge, m_services.opener);
    // The autosave album is read before the window shows it; a missing file is an empty album.
    const AutosaveStartResult loaded = m_autosave.LoadAtStart(m_album);
    if (!loaded.message.empty()) {
        // A file that could not be read was kept aside (or autosave is off): the user is told
        // once the window is up, so nothing is lost unnoticed.
        CallAfter([this, message = loaded.message] {
            if (!m_closing) (void)m_services.prompt->Show(message, PromptStyle::kOkWarning);
        });
    }

    CreateControls();
    CreateMenu();
    SetTooltips();
    ApplyLayout();

    SetTitle(FromUtf8(Text("ProgName")));
    m_labelAlbumName->SetLabel(FromUtf8(Text("AlbumNameDesc")));
    m_labelAlias->SetLabel(FromUtf8(Text("AliasDesc")));
    m_labelDescription->SetLabel(FromUtf8(Text("DescriptionDesc")));
    m_status->SetLabel(FromUtf8(Text("Ready")));
    SetIcons(ApplicationIcons());
    m_cursorRotate = RotateCursor();
    m_progress->SetRange(99);
    m_listFiles->CreateInfoWnd(m_services.programFolder, m_videoPreview, m_services.texts);
    // The clip preview's player starts with the first clip shown: the media framework's start-up
    // would otherwise be most of the window's own start time.

    Bind(wxEVT_CHAR_HOOK, &CGalleryDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CGalleryDlg::OnClose, this);
    // Which menus are open: their keys are theirs.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        ++m_openMenus;
        event.Skip();
    });
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
        if (m_openMenus > 0) --m_openMenus;
        event.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        switch (event.GetId()) {
            case 1:
                OnStatusTipTimer();
                break;
            case 2:
                OnPromoTimer();
                break;
            case 3:
                m_videoPreview->Rewind();
                break;
        }
    });
    Bind(EVT_TURN_ENTRY, [this](wxCommandEvent& event) { OnTurnEntry(event.GetInt() > 0); });
    Bind(EVT_SET_DESCRIPTION, [this](wxCommandEvent& event) {
        if (m_editDescription->IsEnabled()) SetDescriptionText(event.GetString().utf8_string());
    });
    Bind(EVT_VIDEO_REWIND,
         [this](wxCommandEvent&) { m_timerRewind.StartOnce(kRewindDelayMilliseconds); });

    ShowAlbumAtStart();
}

CGalleryDlg::~CGalleryDlg() {
    // Nothing that a worker could still call into may outlive the window's handlers.
    m_bridge->Detach();
}

std::string CGalleryDlg::Text(const char* key) const {
    return m_services.texts ? m_services.texts->GetText(key) : std::string(key);
}

bool CGalleryDlg::Ask(const char* key) {
    return AskText(Text(key));
}

bool CGalleryDlg::AskText(const std::string& text) {
    return m_services.prompt->Show(text, PromptStyle::kYesNoQuestion) == PromptAnswer::kYes;
}

void CGalleryDlg::Tell(const std::string& text) {
    (void)m_services.prompt->Show(text, PromptStyle::kOk);
}

void CGalleryDlg::CreateControls() {
    m_panel = new wxPanel(this, wxID_ANY);
    m_panel->SetName("main panel");
    // Template order is creation order, which is the tab order.
    for (const ControlLayout& layout : MainDialogLayout()) CreateControl(layout);
}

wxWindow* CGalleryDlg::CreateControl(const ControlLayout& layout) {
    const int id = layout.id;
    switch (layout.kind) {
        case ControlKind::kImageButton: {
            // Each tool button: its member, its picture and its handler, in setup order.
            struct ToolButton {
                int id;
                CImageButton* CGalleryDlg::*member;
                int picture;
                void (CGalleryDlg::*handler)();
            };
            static constexpr ToolButton kButtons[] = {
                {1004, &CGalleryDlg::m_btnAdd, 133, &CGalleryDlg::OnAdd},
                {1005, &CGalleryDlg::m_btnRemove, 129, &CGalleryDlg::OnRemove},
                {1009, &CGalleryDlg::m_btnSort, 165, &CGalleryDlg::OnSort},
                {1007, &CGalleryDlg::m_btnOptions, 137, &CGalleryDlg::OnOptions},
                {1006, &CGalleryDlg::m_btnPublish, 141, &CGalleryDlg::OnPublish},
                {1010, &CGalleryDlg::m_btnUp, 156, &CGalleryDlg::OnUp},
                {1011, &CGalleryDlg::m_btnDown, 152, &CGalleryDlg::OnDown},
            };
            const ToolButton* tool = std::find_if(std::begin(kButtons), std::end(kButtons),
                                                  [id](const ToolButton& b) { return b.id == id; });
            auto* button = new CImageButton(m_panel, id);
            button->SetStyle(1);
            button->SetAlign(0);
            button->SetBitmap(ButtonBitmap(tool->picture), wxColour(255, 0, 255));
            button->Bind(wxEVT_BUTTON, [this, tool](wxCommandEvent&) { (this->*tool->handler)(); });
            this->*tool->member = button;
            return button;
        }
        case ControlKind::kEdit: {
            auto* edit = new wxTextCtrl(m_panel, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                        wxTE_LEFT);
            if (id == 1001) {
                m_editDescription = edit;
                edit->Disable();
                edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { StoreDescriptionFromEdit(); });
            } else if (id == 1034) {
                m_editAlbumName = edit;
                edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnAlbumNameChanged(); });
            } else {
                m_editAlias = edit;
                edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnAliasChanged(); });
            }
            return edit;
        }
        case ControlKind::kListBox: {
            m_listFiles = new CFileListBox(m_panel, id);
            m_listFiles->SetName("File list");
            // The list has taken the new row before these run; the events go on up as usual.
            m_listFiles->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
                event.Skip();
                OnSelChangeList();
            });
            m_listFiles->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) {
                event.Skip();
                OnDblClkList();
            });
            m_listFiles->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
                event.Skip();
                // Only the user moving the focus here from another control opens Add; the focus
                // given back to the list (after a message box, or as the window comes to the
                // front) comes from the list itself or from nowhere.
                wxWindow* from = event.GetWindow();
                const bool moved = from && from != m_listFiles && wxGetTopLevelParent(from) == this;
                if (moved && m_listFiles->GetEntries().empty() && !m_closing) {
                    // An empty list has nothing to select: the focus goes on to Add, which opens.
                    CallAfter([this] {
                        if (!m_listFiles->GetEntries().empty() || !m_listFiles->IsEnabled()) return;
                        m_btnAdd->SetFocus();
                        OnAdd();
                    });
                }
            });
            return m_listFiles;
        }
        case ControlKind::kProgressBar:
            m_progress = new wxGauge(m_panel, id, 99);
            SetAccessibleName(m_progress, "Progress");
            return m_progress;
        case ControlKind::kLabel:
        case ControlKind::kStatusLine: {
            auto* label = new wxStaticText(
                m_panel, id, FromUtf8(layout.text), wxDefaultPosition, wxDefaultSize,
                wxST_NO_AUTORESIZE |
                    (layout.kind == ControlKind::kStatusLine ? wxBORDER_STATIC | wxST_ELLIPSIZE_END
                                                             : 0));
            if (id == 1008) m_labelDescription = label;
            if (id == 1033) m_labelAlbumName = label;
            if (id == 1054) m_labelAlias = label;
            if (id == 1056) m_status = label;
            return label;
        }
        case ControlKind::kPhotoPreview:
            m_photoPreview = new CPhotoPreview(m_panel, id);
            m_photoPreview->Bind(EVT_PREVIEW_HOVER,
                                 [this](wxCommandEvent&) { UpdatePreviewCursor(); });
            return m_photoPreview;
        case ControlKind::kVideoPreview:
            m_videoPreview = new CVideoPreview(m_panel, id);
            m_videoPreview->SetName("Clip preview");
            m_videoPreview->Hide();
            return m_videoPreview;
        case ControlKind::kLink: {
            auto* link = new CHyperLink(
                m_panel, id, FromUtf8(layout.text), wxDefaultPosition, wxDefaultSize,
                id == 1058 ? wxALIGN_RIGHT | wxST_NO_AUTORESIZE : wxST_NO_AUTORESIZE);
            link->SetShellOpener(m_services.opener.get());
            link->m_strLinkUrl = kMakerSiteUrl;
            (id == 1057 ? m_linkMaker : m_linkPromo) = link;
            if (id == 1058) NameEmptyPromotionLink(link);
            return link;
        }
    }
    return nullptr;
}

void CGalleryDlg::ApplyLayout() {
    std::vector<wxWindow*> windows;
    std::vector<LayoutItem> items;
    for (const ControlLayout& layout : MainDialogLayout()) {
        wxWindow* window = m_panel->FindWindow(layout.id);
        windows.push_back(window);
        const wxRect pixels = DialogRectToPixels(m_panel, layout.rect);
        LayoutItem item{{pixels.x, pixels.y, pixels.width, pixels.height}};
        item.role = FitRole(layout.kind);
        // Edits and texts need the toolkit's height for their font; the rest takes its rectangle.
        if (layout.kind == ControlKind::kEdit || item.role == LayoutRole::kText) {
            const wxSize best = window->GetBestSize();
            item.minWidth = layout.kind == ControlKind::kEdit ? 0 : best.x;
            item.minHeight = best.y;
        }
        items.push_back(item);
    }
    const wxSize client =
        m_panel->ConvertDialogToPixels(wxSize(kMainDialogSize.width, kMainDialogSize.height));
    const FittedLayout fitted = FitToMinimumSizes(items, client.x, client.y);
    for (size_t i = 0; i < windows.size(); ++i) {
        const LayoutRect& box = fitted.boxes[i];
        windows[i]->SetSize(box.x, box.y, box.width, box.height);
    }
    const wxSize size(fitted.clientWidth, fitted.clientHeight);
    m_panel->SetSize(size);
    SetClientSize(size);
}

void CGalleryDlg::CreateMenu() {
    auto* bar = new wxMenuBar;
    std::vector<wxMenu*> menus;
    for (const char* title : MenuTitles()) {
        menus.push_back(new wxMenu);
        bar->Append(menus.back(), title);
    }
    for (const MenuEntry& entry : MenuTable()) {
        menus[entry.menu]->Append(entry.windowId, entry.text);
    }
    SetMenuBar(bar);
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnMenuCommand(event.GetId()); });
}

void CGalleryDlg::SetTooltips() {
    for (const ControlLayout& layout : MainDialogLayout()) {
        const char* key = TooltipKey(layout.id);
        wxWindow* window = m_panel->FindWindow(layout.id);
        if (key) {
            window->SetToolTip(FromUtf8(Text(key)));
        }
    }
    // Controls without a tooltip are named by their labels.
    SetAccessibleName(m_editAlbumName, FromUtf8(Text("AlbumNameDesc")));
    SetAccessibleName(m_editAlias, FromUtf8(Text("AliasDesc")));
    SetAccessibleName(m_editDescription, FromUtf8(Text("DescriptionDesc")));
}

void CGalleryDlg::ShowAlbumAtStart() {
    m_album.FillList();
    RefreshList(std::nullopt);
    // Showing the loaded name and alias counts as a change of each edit: the album is saved.
    SetAlbumNameText(m_album.m_strAlbumName);
    SetAliasText(m_album.m_strAlias);
    m_timerTips.Start(kStatusTipMilliseconds);
    m_linkMaker->m_strLinkUrl = kMakerSiteUrl;
    m_linkPromo->m_strLinkUrl = kMakerSiteUrl;
    m_timerPromo.Start(kPromoMilliseconds);
    if (m_services.promo) {
        m_promoRotation.Start(m_services.promo->PromoCount(),
                              static_cast<uint64_t>(std::time(nullptr)));
    }
    ShowPromotionLine();
    m_btnAdd->SetFocus();
}

std::string CGalleryDlg::StatusText() const {
    return m_status->GetLabel().utf8_string();
}

void CGalleryDlg::OnStatusTipTimer() {
    // While a run goes on the workers write the status line themselves.
    if (!m_run.IsIdle()) return;
    const wxWindow* focus = wxWindow::FindFocus();
    StatusTipInputs inputs;
    inputs.listEmpty = m_listFiles->GetEntries().empty();
    inputs.albumNameText = m_editAlbumName->GetValue().utf8_string();
    inputs.galleryBuilt = m_run.GalleryBuilt();
    inputs.aliasHasFocus = focus == m_editAlias;
    inputs.descriptionText = m_editDescription->GetValue().utf8_string();
    inputs.descriptionHasFocus = focus == m_editDescription;
    inputs.describedItems = m_album.CountDescribedItems();
    m_status->SetLabel(FromUtf8(Text(StatusTipKey(inputs))));
}

void CGalleryDlg::OnPromoTimer() {
    m_timerPromo.Stop();
    if (m_services.promo) {
        // While the last check still runs this tick starts none.
        (void)StartCheckVersionThread(m_services.promo, m_workerPrompt, m_workerOpener);
    }
    ShowPromotionLine();
    m_promoRotation.Advance();
    m_timerPromo.Start(kPromoMilliseconds);
}

void CGalleryDlg::ShowPromotionLine() {
    if (!m_services.promo) return;
    const std::optional<size_t> index = m_promoRotation.Current(m_services.promo->PromoCount());
    if (!index) return;
    const std::optional<PromoEntry> entry = m_services.promo->PromoEntryAt(*index);
    if (!entry) return;
    m_linkPromo->SetLabel(FromUtf8(entry->text));
    NameEmptyPromotionLink(m_linkPromo);
    m_linkPromo->m_strLinkUrl = entry->url;
}

void CGalleryDlg::OnCharHook(wxKeyEvent& event) {
    // While a menu is open the keys are the menu's: Escape closes the menu only.
    if (m_openMenus > 0) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            // The tool buttons draw themselves and are never the default button: Enter is the
            // window's, wherever the focus is.
            OnOK();
            return;
        case WXK_ESCAPE:
            Close();
            return;
        case WXK_F1:
            OnHelp();
            return;
        default:
            event.Skip();
    }
}

void CGalleryDlg::OnOK() {
    const int selection = m_listFiles->GetSelection();
    const int count = static_cast<int>(m_listFiles->GetEntries().size());
    if (selection >= 0 && selection + 1 < count) m_listFiles->SetSelection(selection + 1);
    OnSelChangeList();
}

void CGalleryDlg::OnClose(wxCloseEvent&) {
    if (m_closing) return;
    m_closing = true;
    // A run stops: the builder before its next item (a conversion at once), the uploader at its
    // next look at the flag. The workers own what they use; the bridge lets them return at once.
    m_run.Stop();
    m_bridge->Detach();
    m_timerTips.Stop();
    m_timerPromo.Stop();
    m_timerRewind.Stop();
    m_videoPreview->ReleaseGraph();
    Destroy();
}
