// The viewer's fixed-size main window around its one view.
#pragma once

#include <wx/frame.h>

#include <memory>

#include "AdvView.h"
#include "IShellOpener.h"

/// A window of 635 x 430 client pixels titled "Tessaray", with no menu, no status bar, no
/// sizing border and no maximize box; it can be minimized and closed.
class CMainFrame : public wxFrame {
public:
    static constexpr int kClientWidth = 635;
    static constexpr int kClientHeight = 430;

    /// The frame owns `opener`, which the view hands every link to.
    explicit CMainFrame(std::unique_ptr<IShellOpener> opener);
    /// Destroys the view before the opener it refers to.
    ~CMainFrame() override;

    CAdvView* View() const { return m_view; }

private:
    std::unique_ptr<IShellOpener> m_opener;
    CAdvView* m_view = nullptr;
};
