// The promotion viewer's main window: fixed size, caption "Tessaray", no menu.
#include "MainFrame.h"

#include <wx/icon.h>
#include <wx/sizer.h>

#include "EmbeddedBitmap.h"
#include "wadv_icon.h"

CMainFrame::CMainFrame(std::unique_ptr<IShellOpener> opener)
    : wxFrame(nullptr, wxID_ANY, "Tessaray", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      m_opener(std::move(opener)) {
    wxIcon icon;
    icon.CopyFromBitmap(LoadEmbeddedBitmap(wadv_icon()));
    SetIcon(icon);
    m_view = new CAdvView(this, *m_opener);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    SetClientSize(kClientWidth, kClientHeight);
    // The size is fixed: the window manager may not change it either.
    SetSizeHints(GetSize(), GetSize());
}

CMainFrame::~CMainFrame() {
    DestroyChildren();
}
