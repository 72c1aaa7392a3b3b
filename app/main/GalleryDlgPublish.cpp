// The main window's publish run: Publish and Stop, the workers' reports, results and clean-up.
#include <algorithm>

#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "BridgedBuildObserver.h"
#include "BridgedUploadObserver.h"
#include "FileListBox.h"
#include "FileUtils.h"
#include "GalleryDlg.h"
#include "GalleryDlgTargets.h"
#include "IFolderPicker.h"
#include "IPrompt.h"
#include "IShellOpener.h"
#include "ImageButton.h"
#include "MainResources.h"
#include "MenuCommands.h"
#include "Options.h"
#include "ProductClient.h"
#include "PublishRules.h"
#include "UnfinishedGallery.h"
#include "WorkerThreads.h"

void CGalleryDlg::SetEditingEnabled(bool enabled) {
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_btnAdd, m_btnRemove, m_btnSort, m_btnOptions, m_btnUp, m_btnDown, m_listFiles,
             m_editDescription, m_editAlbumName}) {
        control->Enable(enabled);
    }
    if (enabled) UpdateDescriptionEnabled();
    // The builder reads the album: nothing in the menu may change it under the run either.
    wxMenuBar* bar = GetMenuBar();
    for (const MenuEntry& entry : MenuTable()) {
        if (entry.command == MenuCommand::kOpen || entry.command == MenuCommand::kClearList ||
            entry.command == MenuCommand::kSetDescriptions ||
            entry.command == MenuCommand::kOptions) {
            bar->Enable(entry.windowId, enabled);
        }
    }
}

void CGalleryDlg::SetPublishLook(bool running) {
    m_btnPublish->SetBitmap(ButtonBitmap(running ? 169 : 141), wxColour(255, 0, 255));
    m_btnPublish->Refresh();
    m_btnPublish->Update();
}

void CGalleryDlg::OnPublish() {
    if (!m_run.IsIdle()) {
        // The click is Stop; the worker's last report brings the window back to idle.
        if (m_run.Stop()) m_btnPublish->Disable();
        return;
    }
    const std::optional<std::string> chosen = m_services.folderPicker->PickFolder(
        Text("DestFolderTitle"),
        FolderChooserStart(m_run.GalleryDir(), wxGetHomeDir().utf8_string()));
    if (!chosen || chosen->empty()) return;
    const std::string outputFolder = OutputFolderFor(*chosen);
    const std::string galleryDir = outputFolder + "/";
    bool uploadExisting = false;
    if (FolderExists(outputFolder)) {
        COptions options(m_services.programFolder);
        options.LoadOptions();
        // A gallery whose build was stopped or cut off is never offered: it is built anew.
        uploadExisting = OffersExistingGallery(options.m_strUrl, IsGalleryUnfinished(galleryDir)) &&
                         Ask("ExistsWantUpload");
        if (!uploadExisting) {
            const Result<std::string> moved = MoveOutputFolderAside(outputFolder);
            if (!moved.ok()) {
                // Building into the old gallery would mix two galleries: the run does not start.
                (void)m_services.prompt->Show(moved.error().message, PromptStyle::kOkWarning);
                return;
            }
        }
    }
    if (!uploadExisting) {
        // Marked before the first file is made, so a gallery cut off at any point is known as
        // unfinished, also after a restart; the builder removes the mark when the gallery is whole.
        const Status marked = MarkGalleryUnfinished(galleryDir);
        if (!marked.ok()) {
            (void)m_services.prompt->Show(marked.error().message + ". The gallery was not built.",
                                          PromptStyle::kOkWarning);
            return;
        }
    }
    SetEditingEnabled(false);
    SetPublishLook(true);
    if (uploadExisting) {
        m_run.BeginUpload(galleryDir);
        StartUploader();
        return;
    }
    CreateFolderTree(galleryDir);
    for (const char* sub : {"p/", "w/", "f/"}) CreateFolderTree(galleryDir + sub);
    m_run.BeginBuild(galleryDir);
    StartBuilder();
}

void CGalleryDlg::StartBuilder() {
    if (!m_buildTarget) m_buildTarget = std::make_unique<BuildTarget>(*this);
    GalleryBuildJob job;
    job.programFolder = m_services.programFolder;
    job.outputFolder = m_run.GalleryDir();
    job.album = m_album;
    const std::shared_ptr<PublishRunFlags> flags = m_run.Flags();
    std::shared_ptr<const std::atomic<bool>> idle(flags, &flags->idle);
    std::shared_ptr<const CProductClient> texts =
        m_services.texts ? std::make_shared<CProductClient>(*m_services.texts) : nullptr;
    m_workers->StartGalleryBuilder(
        std::move(job), std::move(idle), std::move(texts),
        std::make_unique<CBridgedBuildObserver>(m_bridge, *m_buildTarget));
}

void CGalleryDlg::StartUploader() {
    if (!m_uploadTarget) m_uploadTarget = std::make_unique<UploadTarget>(*this);
    UploadRunSettings settings;
    settings.galleryDir = m_run.GalleryDir();
    settings.programFolder = m_services.programFolder;
    const std::shared_ptr<PublishRunFlags> flags = m_run.Flags();
    std::shared_ptr<const std::atomic<bool>> stop(flags, &flags->stopRequested);
    m_workers->StartUploader(
        std::move(settings), std::move(stop),
        std::make_unique<CBridgedUploadObserver>(m_bridge, *m_uploadTarget, m_album.m_strAlbumName,
                                                 m_album.m_strAlias));
}

void CGalleryDlg::OnProgress(int percent) {
    // The bar's range is 0..99; a clip's conversion may report a little more.
    m_progress->SetValue(std::clamp(percent, 0, m_progress->GetRange()));
}

void CGalleryDlg::OnRunStatusText(const std::string& text) {
    m_status->SetLabel(wxString::FromUTF8(text));
}

void CGalleryDlg::OnGalleryBuilt(const std::string* indexPath) {
    m_progress->SetValue(0);
    const bool goesOn = m_run.BuildEnded(indexPath != nullptr);
    SetEditingEnabled(true);
    m_btnPublish->Enable();
    SetPublishLook(false);
    if (!goesOn) return;
    m_services.opener->OpenUrl(
        wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(*indexPath))).utf8_string());
    COptions options(m_services.programFolder);
    options.LoadOptions();
    // The items that could not be made are named before the user decides on the upload.
    const std::vector<std::string>& failed = m_run.FailedItems();
    bool upload = false;
    if (HasUploadUrl(options.m_strUrl)) {
        upload = AskText(WithFailedItems(Text("WantUpload"), failed));
    } else if (!failed.empty()) {
        Tell(WithFailedItems("", failed));
    }
    if (upload) {
        SetEditingEnabled(false);
        SetPublishLook(true);
        m_run.BeginUpload(m_run.GalleryDir());
        StartUploader();
        return;
    }
    m_run.EndWithoutUpload();
}

void CGalleryDlg::OnUploadDone() {
    m_progress->SetValue(0);
    m_status->SetLabel(wxString::FromUTF8(Text("Ready")));
    Tell(Text("GalleryUploaded"));
    // The status line keeps this tip until Clear list starts the tips again.
    m_timerTips.Stop();
    m_status->SetLabel(wxString::FromUTF8(Text("ClearListTip")));
    if (Ask("RemoveTmpFiles")) RemovePackageAndFolder(m_run.GalleryDir());
    FinishUpload();
}

void CGalleryDlg::OnUploadFailed(int code, const std::string& reason) {
    m_progress->SetValue(0);
    m_status->SetLabel(wxString::FromUTF8(Text("Ready")));
    Tell(UploadFailureText(Text(UploadFailureKey(code)), code, reason));
    FinishUpload();
}

void CGalleryDlg::FinishUpload() {
    m_run.UploadEnded();
    SetEditingEnabled(true);
    SetPublishLook(false);
    m_btnPublish->Enable();
}
