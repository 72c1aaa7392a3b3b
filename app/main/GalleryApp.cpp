// Start and exit of the gallery application.
#include "GalleryApp.h"

#include <chrono>
#include <cstdlib>

#include <wx/image.h>

#include "FileUtils.h"
#include "GalleryDlg.h"
#include "OptionsCommand.h"
#include "PicSelect.h"
#include "ProgramPrompt.h"
#include "ProgramStarter.h"
#include "PromoClient.h"
#include "WorkerThreads.h"
#include "WxAlbumFilePicker.h"
#include "WxFolderPicker.h"
#include "WxShellOpener.h"
#include "WxUiBridge.h"

namespace {

/// How long the exit lets a stopped run's workers wind down.
constexpr std::chrono::milliseconds kWorkerGrace{4000};

}  // namespace

CGalleryApp::CGalleryApp() {
    m_nProduct = kGalleryProductNumber;
    m_strVersion = kGalleryVersion;
}

CGalleryApp::~CGalleryApp() {
    if (g_pProductClient == this) g_pProductClient = nullptr;
}

bool CGalleryApp::OnInit() {
    wxInitAllImageHandlers();
    SetProgramFolder();
    LoadTextTable();
    g_pProductClient = this;
    m_promo = CPromoClient::Create(m_nProduct, m_strVersion);
    m_promo->ParsePromoList();
    m_promo->CopyPromoTo(*this);

    m_prompt = MakeProgramPrompt();
    m_folderPicker = std::make_unique<CWxFolderPicker>();
    m_filePicker = std::make_unique<CPicSelect>();
    m_albumPicker = std::make_unique<CWxAlbumFilePicker>(nullptr, m_prompt.get());
    m_opener = std::make_shared<CWxShellOpener>();
    m_bridge = MakeWxUiBridge();
    m_workers = CWorkerThreads::Create();

    GalleryServices services;
    services.programFolder = m_strFolder;
    services.texts = this;
    services.prompt = m_prompt.get();
    services.folderPicker = m_folderPicker.get();
    services.filePicker = m_filePicker.get();
    services.albumPicker = m_albumPicker.get();
    services.opener = m_opener;
    services.promo = m_promo;
    services.runOptions = [this](wxWindow* parent) { RunOptionsDialog(parent, *this, *m_prompt); };
    auto* dialog = new CGalleryDlg(services, m_bridge, m_workers);
    SetTopWindow(dialog);
    dialog->Show();
    return true;
}

int CGalleryApp::OnExit() {
    // The window is gone and has stopped any run; its workers end at their next look at the flags.
    const bool workersEnded = m_workers->WaitUntilNoneRuns(kWorkerGrace);
    // The promotion viewer, when installed; a missing one is ignored.
    const std::string viewer = m_strFolder + "wadv";
    if (GetFileSize64(viewer) > 0) (void)StartProgram({viewer});
    if (!workersEnded) {
        // A worker that did not stop in time (a slow packing, say) must not run into the
        // program's teardown; the album has been saved at every change, so nothing is lost.
        std::_Exit(0);
    }
    return wxApp::OnExit();
}
