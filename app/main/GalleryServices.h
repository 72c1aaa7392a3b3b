// What the main window is given from outside: the program folder, the text table, and the
// prompts, pickers and launchers that tests replace.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CProductClient;
class CPromoClient;
class IAlbumFilePicker;
class IFolderPicker;
class IMultiFilePicker;
class IPrompt;
class IShellOpener;
class wxWindow;

/// Everything the window uses but does not own. Every reference must outlive the window.
struct GalleryServices {
    /// The program folder, ending in '/': albavis.gal, options.cfg, html/ and the help live there.
    std::string programFolder;
    /// The text table.
    const CProductClient* texts = nullptr;
    IPrompt* prompt = nullptr;
    IFolderPicker* folderPicker = nullptr;
    IMultiFilePicker* filePicker = nullptr;
    IAlbumFilePicker* albumPicker = nullptr;
    /// Shared, since the version-check workers hold it through the UI bridge.
    std::shared_ptr<IShellOpener> opener;
    /// The usage ping and the promotion list; null runs no version check and shows no promotion.
    std::shared_ptr<CPromoClient> promo;
    /// Runs the Options dialog modally over `parent`.
    std::function<void(wxWindow* parent)> runOptions;
};
