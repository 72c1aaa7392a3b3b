// The main window of the gallery application: the album, its editing, the publish run and the menu.
#pragma once

#include <memory>
#include <string>

#include <wx/cursor.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "Album.h"
#include "AlbumAutosave.h"
#include "GalleryServices.h"
#include "PromoRotation.h"
#include "PublishRun.h"

class CFileListBox;
class CHyperLink;
class CImageButton;
class CPhotoPreview;
class CUiBridge;
class CVideoPreview;
class CWorkerThreads;
class wxGauge;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
struct ControlLayout;
struct MenuEntry;

/// The maker's web site, the target of the maker link and of the promotion line at start.
inline constexpr char kMakerSiteUrl[] = "http://www.tessaray.example/";
/// The help's first page in the program folder.
inline constexpr char kHelpIndexPage[] = "help/index.html";
/// The start of the message that an album could not be written; the file and reason follow.
inline constexpr char kAlbumNotSaved[] = "The album cannot be saved: ";

/// The main window: a frame with one panel that carries the controls of the main dialog, laid out
/// from their dialog-unit rectangles. It binds events and forwards them to the album (CAlbum), the
/// publish run (CPublishRun) and the workers; what it decides itself is in the rules beside it.
/// Workers reach it only through the UI bridge; closing it stops a run and detaches the bridge.
class CGalleryDlg : public wxFrame {
public:
    /// Creates the window, hidden, loads the autosave album and shows it in the controls (which
    /// saves it again, so a first start writes albavis.gal). Call Show() afterwards.
    CGalleryDlg(const GalleryServices& services, std::shared_ptr<CUiBridge> bridge,
                std::shared_ptr<CWorkerThreads> workers);
    ~CGalleryDlg() override;

    /// The album as the window holds it.
    const CAlbum& Album() const { return m_album; }
    /// The publish run's state.
    const CPublishRun& Run() const { return m_run; }

    // The event handlers, callable from tests as the events call them.
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    void OnSort();
    void OnPublish();
    void OnOptions();
    void OnSelChangeList();
    /// Enter: the next list entry (the last stays selected), then the selection change.
    void OnOK();
    void OnTurnEntry(bool clockwise);
    void OnDblClkList();
    void OnStatusTipTimer();
    void OnPromoTimer();
    void OnMenuCommand(int windowId);
    void OnSaveAs();
    void OnOpen();
    void OnClearList();
    void OnSetDescriptionsAsFilenames();
    void OnHelp();
    void OnAbout();

    // The controls, by role; their ids are those of the dialog template.
    wxPanel* m_panel = nullptr;
    CImageButton* m_btnAdd = nullptr;
    CImageButton* m_btnRemove = nullptr;
    CImageButton* m_btnOptions = nullptr;
    CImageButton* m_btnPublish = nullptr;
    CImageButton* m_btnSort = nullptr;
    CImageButton* m_btnUp = nullptr;
    CImageButton* m_btnDown = nullptr;
    wxTextCtrl* m_editDescription = nullptr;
    wxTextCtrl* m_editAlbumName = nullptr;
    wxTextCtrl* m_editAlias = nullptr;
    CFileListBox* m_listFiles = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_labelDescription = nullptr;
    wxStaticText* m_labelAlbumName = nullptr;
    wxStaticText* m_labelAlias = nullptr;
    wxStaticText* m_status = nullptr;
    CPhotoPreview* m_photoPreview = nullptr;
    CVideoPreview* m_videoPreview = nullptr;
    CHyperLink* m_linkMaker = nullptr;
    CHyperLink* m_linkPromo = nullptr;

    /// The status line's text.
    std::string StatusText() const;
    /// Whether timer 1 (status tips) runs.
    bool StatusTipsRunning() const { return m_timerTips.IsRunning(); }

private:
    class BuildTarget;
    class UploadTarget;

    void CreateControls();
    wxWindow* CreateControl(const ControlLayout& layout);
    void ApplyLayout();
    void CreateMenu();
    void SetTooltips();
    void ShowAlbumAtStart();
    std::string Text(const char* key) const;
    bool Ask(const char* key);
    bool AskText(const std::string& text);
    void Tell(const std::string& text);

    void SaveAutosave();
    void RefreshList(AlbumSelection selection);
    AlbumSelection Selection() const;
    void UpdateDescriptionEnabled();
    void StoreDescriptionFromEdit();
    void SetDescriptionText(const std::string& text);
    void SetAlbumNameText(const std::string& text);
    void SetAliasText(const std::string& text);
    void OnAlbumNameChanged();
    void OnAliasChanged();
    void ShowPreview();
    void UpdatePreviewCursor();
    void ShowPromotionLine();

    void SetEditingEnabled(bool enabled);
    void SetPublishLook(bool running);
    void StartBuilder();
    void StartUploader();
    void OnProgress(int percent);
    void OnRunStatusText(const std::string& text);
    void OnGalleryBuilt(const std::string* indexPath);
    void OnUploadDone();
    /// Shows the failure's text; for a failure without a code of its own, `reason` after it.
    void OnUploadFailed(int code, const std::string& reason);
    void FinishUpload();

    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    GalleryServices m_services;
    std::shared_ptr<CUiBridge> m_bridge;
    std::shared_ptr<CWorkerThreads> m_workers;
    std::unique_ptr<BuildTarget> m_buildTarget;
    std::unique_ptr<UploadTarget> m_uploadTarget;
    std::shared_ptr<IPrompt> m_workerPrompt;
    std::shared_ptr<IShellOpener> m_workerOpener;

    CAlbum m_album;
    CAlbumAutosave m_autosave;
    CPublishRun m_run;
    CPromoRotation m_promoRotation;
    wxTimer m_timerTips;
    wxTimer m_timerPromo;
    wxTimer m_timerRewind;
    wxCursor m_cursorRotate;
    bool m_closing = false;
    int m_openMenus = 0;  ///< menus of the menu bar now open
    bool m_videoStarted = false;
};
