// The Save... and Open... album dialogs as wxWidgets file dialogs.
#pragma once

#include "IAlbumFilePicker.h"

class IPrompt;
class wxWindow;

/// wxFileDialog in save mode (asking before it replaces a file, also one that the default
/// extension names) and in open mode (existing files only), titled by the system.
class CWxAlbumFilePicker final : public IAlbumFilePicker {
public:
    /// `parent` may be null (a dialog of its own). `prompt` asks before the default extension
    /// replaces a file; null uses the program's message boxes. It must outlive the picker.
    explicit CWxAlbumFilePicker(wxWindow* parent = nullptr, IPrompt* prompt = nullptr)
        : m_parent(parent), m_prompt(prompt) {}

    std::optional<std::string> PickSavePath(const std::string& initialFolder) override;
    std::optional<std::string> PickOpenPath() override;

private:
    wxWindow* m_parent;
    IPrompt* m_prompt;
};
