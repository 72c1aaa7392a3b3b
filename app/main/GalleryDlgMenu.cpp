// The main window's menu commands: Save..., Open..., Options..., Exit, Clear list, Set
// descriptions as filenames, Help and About.
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "AboutDlg.h"
#include "FileListBox.h"
#include "GalleryDlg.h"
#include "IAlbumFilePicker.h"
#include "IPrompt.h"
#include "IShellOpener.h"
#include "MainResources.h"
#include "MenuCommands.h"

void CGalleryDlg::OnMenuCommand(int windowId) {
    const MenuEntry* entry = FindMenuEntryByWindowId(windowId);
    if (!entry) return;
    switch (entry->command) {
        case MenuCommand::kSave:
            OnSaveAs();
            break;
        case MenuCommand::kOpen:
            OnOpen();
            break;
        case MenuCommand::kOptions:
            OnOptions();
            break;
        case MenuCommand::kExit:
            Close();
            break;
        case MenuCommand::kClearList:
            OnClearList();
            break;
        case MenuCommand::kSetDescriptions:
            OnSetDescriptionsAsFilenames();
            break;
        case MenuCommand::kHelp:
            OnHelp();
            break;
        case MenuCommand::kAbout:
            OnAbout();
            break;
    }
}

void CGalleryDlg::OnSaveAs() {
    const std::optional<std::string> path =
        m_services.albumPicker->PickSavePath(m_services.programFolder);
    if (!path) return;
    // A file that cannot be written is left as it was; the user learns why, since this is the
    // way out when the autosave file cannot be written.
    const Status saved = m_album.SaveAlbum(*path);
    if (!saved.ok()) {
        (void)m_services.prompt->Show(kAlbumNotSaved + saved.error().message + ".",
                                      PromptStyle::kOkWarning);
    }
}

void CGalleryDlg::OnOpen() {
    if (m_run.EditingLocked()) return;
    const std::optional<std::string> path = m_services.albumPicker->PickOpenPath();
    if (!path) return;
    const Result<AlbumLoadInfo> opened = m_album.OpenAlbum(*path);
    if (!opened.ok()) {
        // The album stays as it was; the user learns why the file was not read.
        (void)m_services.prompt->Show(opened.error().message, PromptStyle::kOkWarning);
        return;
    }
    RefreshList(std::nullopt);
    UpdateDescriptionEnabled();
    if (opened.value().hasName) SetAlbumNameText(m_album.m_strAlbumName);
    if (opened.value().hasAlias) SetAliasText(m_album.m_strAlias);
}

void CGalleryDlg::OnOptions() {
    if (m_run.EditingLocked()) return;
    if (m_services.runOptions) m_services.runOptions(this);
}

void CGalleryDlg::OnClearList() {
    if (m_run.EditingLocked()) return;
    if (Ask("ClearList")) {
        (void)m_album.ClearList();
        RefreshList(std::nullopt);
        UpdateDescriptionEnabled();
    }
    SaveAutosave();
    m_timerTips.Start(2000);
}

void CGalleryDlg::OnSetDescriptionsAsFilenames() {
    if (m_run.EditingLocked()) return;
    (void)m_album.SetDescriptionsAsFilenames();
    SaveAutosave();
    OnSelChangeList();
}

void CGalleryDlg::OnHelp() {
    const wxFileName page(wxString::FromUTF8(m_services.programFolder + kHelpIndexPage));
    m_services.opener->OpenUrl(wxFileName::FileNameToURL(page).utf8_string());
}

void CGalleryDlg::OnAbout() {
    wxIcon icon;
    icon.CopyFromBitmap(ApplicationIcons().GetIcon(32));
    CAboutDlg about(this, icon, m_services.texts, m_services.opener.get());
    about.ShowModal();
}
