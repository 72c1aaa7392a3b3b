// The gallery application object: text table, promotion list, the main window, and the exit.
#pragma once

#include <memory>

#include <wx/app.h>

#include "ProductClient.h"

class CUiBridge;
class CWorkerThreads;
class CPromoClient;
class IAlbumFilePicker;
class IFolderPicker;
class IMultiFilePicker;
class IPrompt;
class IShellOpener;

/// albavis: its life is one run of the main window. At start it reads the text table and the
/// cached promotion list and shows the main window with the autosave album; when the window has
/// closed it gives a run's workers a few seconds to stop and starts the promotion viewer `wadv`
/// when the program folder holds one.
class CGalleryApp : public wxApp, public CProductClient {
public:
    CGalleryApp();
    ~CGalleryApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    std::unique_ptr<IPrompt> m_prompt;
    std::unique_ptr<IFolderPicker> m_folderPicker;
    std::unique_ptr<IMultiFilePicker> m_filePicker;
    std::unique_ptr<IAlbumFilePicker> m_albumPicker;
    std::shared_ptr<IShellOpener> m_opener;
    std::shared_ptr<CPromoClient> m_promo;
    std::shared_ptr<CUiBridge> m_bridge;
    std::shared_ptr<CWorkerThreads> m_workers;
};
